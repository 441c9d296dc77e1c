// One run of the program: the command line, the input, the output.
#ifndef ZANDRIFT_CLI_RUN_H
#define ZANDRIFT_CLI_RUN_H

#include <stdio.h>

// Everything a run leaves behind made new: the image, the figures, every
// index, the flags, the file name and the character writer.
void fresh_state(void);

// After a failure has left through fail_jump: a document that was being
// written is ended properly, with the message in it, and one that was
// being read is closed; then what is buffered is written, and a write
// error reported.
void end_after_failure(void);

// One run of the program: the command line, the input, the listing.  The
// listing goes to `out` unless -o names a file; messages go to `err`.
// Returns the exit status.  Every run starts from fresh state, so a test
// can make many in one process.
int zandrift_main(int argc, char **argv, FILE *out, FILE *err);

// The same with the input already open: `in` is read in place of the file
// that the command line names (which must still name one).  For the fuzzer.
int zandrift_main_on(FILE *in, int argc, char **argv, FILE *out, FILE *err);

#endif
