// Opening the output's file.
#ifndef ZANDRIFT_CLI_FILES_H
#define ZANDRIFT_CLI_FILES_H

#include <stdio.h>

// Creates or empties the file `name` for the output, as a text stream.
// The stream opened before it, if any, is closed: it stays empty.
FILE *open_listing(const char *name);
// Closes the last stream open_listing opened, if any.
void close_listing(void);

#endif
