// Opening a file by the name the user gave it.
#ifndef ZANDRIFT_BASE_OPENFILE_H
#define ZANDRIFT_BASE_OPENFILE_H

#include <stdio.h>

// fopen, for a name as the command line gave it.  On Windows the names are
// UTF-8 (the program takes its arguments as wide text) and are opened by
// their wide form, so that every name the user can type opens; a folder is
// reported as one (EISDIR), as on Linux.
FILE *open_file(const char *name, const char *mode);

// The run's input, opened for reading as raw bytes, or `given` (a stream
// already open, which stays open) in its place; 0, with errno set, when it
// will not open.  It is read while its program is loaded, and closed by
// close_input, which the end of a run calls after a failure too.  One at
// a time.
FILE *open_input(const char *name, FILE *given);
void close_input(void);
// The same for a file that a folder's walk found: opened only when it is
// a regular file, *`kind` (base/folder.h) saying what it is when it is not.
FILE *open_walked_input(const char *name, int *kind);

#ifdef _WIN32
#include <wchar.h>

#define WIDE_NAME_SIZE 32768   // the longest path Windows takes, with its NUL

// `name` as UTF-16 in `wide`, of `size` units; 0 when it does not fit or
// is no UTF-8 (errno says which).
int wide_name(const char *name, wchar_t *wide, int size);
// A wide name as UTF-8 in `name`, of `size` bytes; 0 when it does not fit.
int utf8_name(const wchar_t *wide, char *name, int size);
#endif

#endif
