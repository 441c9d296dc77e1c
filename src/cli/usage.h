// The usage text.
#ifndef ZANDRIFT_CLI_USAGE_H
#define ZANDRIFT_CLI_USAGE_H

// Writes the usage text to standard error with `name` as the program's.
void syntax(const char *name);

// Writes every option and mode, one line each with an example, to the
// output.
void help(void);

// Writes the program's name and version to the output.
void version(void);

#endif
