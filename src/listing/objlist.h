// Objects: descriptions (O$), start positions (Q) and the words that name
// them (T$).
#ifndef ZANDRIFT_LISTING_OBJLIST_H
#define ZANDRIFT_LISTING_OBJLIST_H

// Writes row n of O$ whole; nothing when n is not a row of O$.  Fails, as
// get_string2 does, when O$ is missing or not two-dimensional.
void show_obj(int n);

void dump_objects(void);
void dump_objpos(void);
void dump_objword(void);

#endif
