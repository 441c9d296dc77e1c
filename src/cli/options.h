// The command line: option flags and the input file's name.
#ifndef ZANDRIFT_CLI_OPTIONS_H
#define ZANDRIFT_CLI_OPTIONS_H

// All set only while the command line is parsed; 0 before.
extern const char *filename;   // the input file, as given
extern int verbose;            // -v: comments on every number
extern int skip_cond, skip_obj, skip_loc, skip_msg;   // -sc -so -sl -sm
extern int skip_conn, skip_voc, skip_sys, skip_word;  // -sn -sv -ss -sw

// Clears the flags and the file name.
void clear_options(void);

// Parses the arguments after argument 0, opening each -o file as it is met.
// Returns -1 when the listing is to be made, else the exit status of a run
// that ended here (the usage text or an option error, already reported).
int parse_args(int argc, char **argv);

#endif
