// The listing: the header lines and the nine sections in their order.
#ifndef ZANDRIFT_CLI_DRIVER_H
#define ZANDRIFT_CLI_DRIVER_H

#include <stdio.h>

// Writes the whole listing of the loaded image to `outfile`.
void zandrift(void);

// One run of the program: the command line, the input, the listing.  The
// listing goes to `out` unless -o names a file; messages go to `err`.
// Returns the exit status.  Every run starts from fresh state, so a test
// can make many in one process.
int zandrift_main(int argc, char **argv, FILE *out, FILE *err);

// The same with the input already open: `in` is read in place of the file
// that the command line names (which must still name one).  For the fuzzer.
int zandrift_main_on(FILE *in, int argc, char **argv, FILE *out, FILE *err);

#endif
