// The usage text.
#ifndef ZANDRIFT_CLI_USAGE_H
#define ZANDRIFT_CLI_USAGE_H

// Writes the usage text to standard error with `name` as the program's.
void syntax(const char *name);

#endif
