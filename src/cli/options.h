// The command line, read once: one walk over the arguments fills one
// record of what it says, and every check and every run reads that record.
// Parsing opens nothing.  After the option --scan every argument is a file
// name: its options go before it.
#ifndef ZANDRIFT_CLI_OPTIONS_H
#define ZANDRIFT_CLI_OPTIONS_H

#include "../tape/choice.h"
#include "matches.h"

// What the command line asks for.
#define ARGS_REFUSED 0   // reported already; no file is to be touched
#define ARGS_HELP 1      // -h or -?: the usage text under the help name
#define ARGS_USAGE 2     // no file name: the usage text
#define ARGS_RUN 3       // a run on the command line's files
#define ARGS_LONG_HELP 4 // --help: every option and mode, on standard output
#define ARGS_VERSION 5   // --version: the program's name and version

// What the command line says; set by parse_args, read by everything after
// it.  The option flags and the mode are in base/flags.h, set by the same
// walk.  The -o files and a scan's files, of which there may be any number,
// are given one by one by the cursors below.
struct command {
    const char *input;       // the first file name: a listing's one input
    const char *document;    // --apply's document (the last given), or 0
    const char *output;      // the last -o file, or 0
    const char *mode_name;   // the long option that chose the mode, or 0
    int outputs;             // the -o options
    int scan_at;             // the argument --scan, or 0
    struct tape_choice choice;   // --program: which programs of a tape
    const char *tape_name;   // --name: the name on the tape written, or 0
    unsigned long rate;      // --rate: a written WAV's samples a second
};
extern struct command cmd;

// Clears the record and the flags.
void clear_options(void);

// Reads the arguments after argument 0 into `cmd` and the flags, and
// returns what they ask for.  Writes the message of a refused command line
// (the first failing argument decides); one that lacks the file its mode
// needs is refused too.
int parse_args(int argc, char **argv);

// The input files of the command line, one by one, with their wildcards
// expanded where the program expands them: the listing's file, or every
// file of a scan.
struct arg_walk {
    int next;                // the next argument
    int past_scan;           // 1 after --scan: every argument is a file
};
struct input_cursor {
    struct arg_walk w;
    int in_pattern;          // 1: `m` gives the files of an argument
    struct match_cursor m;
};
void inputs_first(struct input_cursor *c);
// The next input file's name, or 0 after the last.
const char *inputs_next(struct input_cursor *c);

// Opens, in order, each -o file: the output goes to the last of them.
// Returns 0, or 1 after reporting a file that will not open (those before
// it stay created and empty).
int open_outputs(void);

#endif
