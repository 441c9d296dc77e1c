// The lines of a scan of many files: one for each, tab-separated.
#ifndef ZANDRIFT_EXPORT_SCANROW_H
#define ZANDRIFT_EXPORT_SCANROW_H

#include "../game/survey.h"
#include "../zx81/snap.h"

// The size of a file longer than a ZX81's memory, which is read no further.
#define SCAN_LONGER (LOAD_MAX + 1UL)

// The header line: the name of each column.
void scan_header(void);

// The line of one file: its name, its size in bytes (">49143" for
// SCAN_LONGER) and, for a game (`s` given), "game" and its figures and
// layouts, else the verdict `why` and empty columns.  Control codes in the
// name and the verdict are escaped, so that none splits the line.
void scan_line(const char *name, unsigned long size, const char *why,
               const struct survey *s);
// The line of a file that cannot be read: its error report as the verdict.
void scan_unreadable(const char *name, unsigned long size, const char *why);

#endif
