// A scan of many files: one line on each, each read with fresh state.
#ifndef ZANDRIFT_CLI_SCANFILES_H
#define ZANDRIFT_CLI_SCANFILES_H

#include <stdio.h>

// Writes the header and a line for each file that the command line names
// (in `given`'s place, for the fuzzer, when given).  Returns 0 when every
// file could be read, else 1.
int scan_files(FILE *given);

#endif
