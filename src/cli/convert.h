// --convert: the program of a tape, or every program, written as the tape
// form that the -o file's extension names.
#ifndef ZANDRIFT_CLI_CONVERT_H
#define ZANDRIFT_CLI_CONVERT_H

#include <stdio.h>

// Converts the input `name` (or `given` in its place, for the fuzzer) as
// the command line says; returns the exit status.  The -o file is written
// whole or not at all.
int run_convert(const char *name, FILE *given);

#endif
