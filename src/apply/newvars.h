// The variables area of the new image: the old entries in their order,
// the arrays and numbers the document gives in place of the old ones.
#ifndef ZANDRIFT_APPLY_NEWVARS_H
#define ZANDRIFT_APPLY_NEWVARS_H

// Lays out the variables area at the new image's end, then the end byte
// and whatever follows it up to `file_end`, the old file's end; fails with
// one message on an array that cannot be written.
void new_variables(long file_end);

// Fails when the variables area is damaged, or an array of the game's
// database is not as long as its dimensions make it: neither can be laid
// out anew as the game reads it.
void check_variables(void);

#endif
