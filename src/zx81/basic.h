// BASIC program lines: found by number, listed as text.
#ifndef ZANDRIFT_ZX81_BASIC_H
#define ZANDRIFT_ZX81_BASIC_H

#define PROG_START 16509L   // first line of the BASIC program
#define LAST_LINE 9999      // a greater number ends the program

// Address of the first line numbered `number`, or 0.  The walk ends at a
// number above 9999 or at a line whose head leaves the image.
long find_basic(unsigned long number);

// Writes the line at `address`: "%04d", then its codes up to (not
// including) the NEWLINE, breaking PRINT lists after their separators onto
// lines indented by `width` (with ";" when `width` is above 6).
void listline(long address, int width);

// A new line indented by `width` spaces, with ";" when `width` is above 6:
// how a continued text keeps to its comment column.
void continuation(int width);

#endif
