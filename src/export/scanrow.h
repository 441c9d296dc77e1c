// The lines of a scan of many files: one for each, tab-separated.
#ifndef ZANDRIFT_EXPORT_SCANROW_H
#define ZANDRIFT_EXPORT_SCANROW_H

#include "../game/facts.h"
#include "../game/survey.h"
#include "../tape/tape.h"
#include "../zx81/snap.h"

// The size of a file longer than a ZX81's memory, which is read no further.
#define SCAN_LONGER (LOAD_MAX + 1UL)

// The header line: the name of each column.
void scan_header(void);

// The line of one program: the file's name, the program's size in bytes
// (">49143" for SCAN_LONGER) and, for a game (`s` given), "game" and its
// figures and layouts, else the verdict `why` and empty columns; then the
// program's number and name on its tape (`p`, or 0 for a tape in which no
// program was found), and its title, CRC, note and kind (`f`).  Control
// codes in the names, the title, the verdict and the note are escaped, so
// that none splits the line.
void scan_line(const char *name, unsigned long size, const char *why,
               const struct survey *s, const struct tape_program *p,
               const struct facts *f);
// The line of a file that cannot be read: "NAME: " and `why` as the
// verdict.
void scan_unreadable(const char *name, unsigned long size, const char *why,
                     const struct facts *f);

#endif
