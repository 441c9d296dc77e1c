// The whole BASIC program of any .P file, line by line.
#ifndef ZANDRIFT_EXPORT_BASICLIST_H
#define ZANDRIFT_EXPORT_BASICLIST_H

// Writes every line, in order, each with its address, as the listing writes
// a line but whole, without the breaks of its PRINT lists; fails with a message saying why when the walk meets a damaged
// line before the display file.
void export_basic(void);

#endif
