// The arrays of the game's database written anew at the new image's end,
// one routine for each way a section lays out; newvars.cc walks the
// variables area and calls them.  In a check (new_checking) they write
// nothing and count what they would write anew.
#ifndef ZANDRIFT_APPLY_NEWARRAYS_H
#define ZANDRIFT_APPLY_NEWARRAYS_H

// Rows, elements and numbers written anew, not kept from the old array;
// counted by the routines below, cleared by newvars.cc before a check.
extern long encoded;

// The rows of the section's new array at `entry`.  O$ and Q may have rows
// past the game's object count O, which the game does not read: such an
// array keeps its rows, and the document's objects fill it from the first.
// Any other array has the document's rows, and one that the document
// empties is kept with a row, or refused (see emptied_rows).
unsigned long new_rows(long entry, int part);

// The rows the array of a section that the document empties keeps: 1 for
// O$, Q and C$; fails for any other (a ZX81 array has at least one row).
unsigned long emptied_rows(int part);

// The array at `entry` laid out anew with the document's section `part`:
// a two-dimensional character array of its rows (`grows`: widened to the
// longest text, else a longer text is refused; `what` names it), V$, M$ of
// the directions layout, and Q.
void rows_array(long entry, int part, int grows, const char *what);
void vocabulary_array(long entry);
void directions_array(long entry);
void starts_array(long entry);

#endif
