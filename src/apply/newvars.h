// The variables area of the new image: the old entries in their order,
// the arrays and numbers the document gives in place of the old ones.
#ifndef ZANDRIFT_APPLY_NEWVARS_H
#define ZANDRIFT_APPLY_NEWVARS_H

// Lays out the variables area at the new image's end, then the end byte
// and whatever follows it up to `file_end`, the old file's end; fails with
// one message on an array that cannot be written, or on a section that
// the game has no array to hold.
void new_variables(long file_end);

// Fails when an array of the game's database lies past damage in the
// variables area that no walk can pass: it cannot be laid out anew.  (An
// array that is not as long as its dimensions make it is kept as it
// stands when the document leaves it unchanged, and refused otherwise.)
void check_variables(void);

// Fails on a section that the document empties where the game's array
// cannot be left with no rows, nor with a blank one.
void check_emptied(void);

#endif
