// The command line: the option flags, the input file's name and the -o
// files.  Parsing opens nothing.
#ifndef ZANDRIFT_CLI_OPTIONS_H
#define ZANDRIFT_CLI_OPTIONS_H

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
// refused command line.
int parse_args(int argc, char **argv, int *last);

// The next file name among the arguments from *i on (the next argument not
// beginning with "-" that no -o takes), *i moved past it; 0 after the last.
const char *next_input(int argc, char **argv, int *i);

// The last -o file of arguments 1 to `last`, or 0: for a mode that makes
// its file only at its end.
const char *last_output(int argc, char **argv, int last);

// Opens, in order, each -o file of arguments 1 to `last`: the output goes
// to the last of them.  Returns 0, or 1 after reporting a file that will not
// open (those before it stay created and empty).
int open_outputs(int argc, char **argv, int last);

#endif
