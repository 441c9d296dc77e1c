// The command line: the option flags, the input file's name and the -o
// files.  Parsing opens nothing.  After the option --scan every argument is
// a file name: its options go before it.
#ifndef ZANDRIFT_CLI_OPTIONS_H
#define ZANDRIFT_CLI_OPTIONS_H

#include "matches.h"

extern const char *filename;     // the input file, as given; set by parse_args
extern const char *apply_name;   // --apply's document; set by parse_args

// What the command line asks for.
#define ARGS_REFUSED 0   // reported already; no file is to be touched
#define ARGS_HELP 1      // -h or -?: the usage text under the help name
#define ARGS_USAGE 2     // no file name: the usage text
#define ARGS_RUN 3       // a run on `filename`
#define ARGS_LONG_HELP 4 // --help: every option and mode, on standard output
#define ARGS_VERSION 5   // --version: the program's name and version

// Clears the flags and the file name.
void clear_options(void);

// Parses the arguments after argument 0 and sets the flags; `*last` gets
// the index of the last argument examined.  Writes the message of a
// refused command line: one that lacks the file its mode needs is refused,
// too.
int parse_args(int argc, char **argv, int *last);

// The input files of the command line parse_args took, one by one, with
// their wildcards expanded where the program expands them: the listing's
// file, or every file of a scan.
struct input_cursor {
    int i;                   // the next argument
    int in_pattern;          // 1: `m` gives the files of an argument
    struct match_cursor m;
};
void inputs_first(struct input_cursor *c);
// The next input file's name, or 0 after the last.
const char *inputs_next(struct input_cursor *c);

// The last -o file of arguments 1 to `last`, or 0: for a mode that makes
// its file only at its end.
const char *last_output(int last);

// Opens, in order, each -o file of arguments 1 to `last`: the output goes
// to the last of them.  Returns 0, or 1 after reporting a file that will not
// open (those before it stay created and empty).
int open_outputs(int last);

#endif
