// The lines of a scan of many files: one for each, tab-separated.
#ifndef ZANDRIFT_EXPORT_SCAN_H
#define ZANDRIFT_EXPORT_SCAN_H

#include "../game/survey.h"

// The header line: the name of each column.
void scan_header(void);

// The line of one file: its name, its size in bytes and, for a game (`s`
// given), "game" and its figures and layouts, else the verdict `why` and
// empty columns.
void scan_line(const char *name, unsigned long size, const char *why,
               const struct survey *s);
// The line of a file that cannot be read: its error report as the verdict.
void scan_unreadable(const char *name, unsigned long size, const char *why);

#endif
