// The objects: descriptions (O$), start positions (Q) and the words that
// name them (T$).
#ifndef ZANDRIFT_GAME_OBJECTS_H
#define ZANDRIFT_GAME_OBJECTS_H

#include "../zx81/snap.h"
#include "txtbuf.h"

#define NOT_CREATED 0   // a start position: not there at the start

// A walk over objects 1 to the game's count, or over the rows of T$.
struct obj_cursor {
    unsigned long i, count;
    unsigned width;   // of a T$ row
};

struct object {
    int n;
    address32 address;   // of its description, which is in txtbuf
};

struct position {
    int n;
    long address;   // of Q(n)'s five bytes
    int room;       // where object n starts, NOT_CREATED or a location
};

struct object_word {
    address32 address;          // of the T$ row
    address32 object_address;   // of its object number, within the row
    int word, n;                // word number and object number
};

void objects_first(struct obj_cursor *c);
// Reads the next description into txtbuf; 0 after the last.
int objects_next(struct obj_cursor *c, struct object *o);
// The next start position; 0 after the last.
int positions_next(struct obj_cursor *c, struct position *p);

#define OBJECT_WORD_FIELD 2   // a T$ row's word number, then its object's

// The word and object numbers of the decoded T$ row `text`.
void read_object_word(const char *text, int *word, int *n);

// Starts on T$; a game without it, or with a plain string T$, has none.
void object_words_first(struct obj_cursor *c);
// Reads the next T$ row into txtbuf; 0 after the last.
int object_words_next(struct obj_cursor *c, struct object_word *w);

// The description of object n, decoded into storage of its own; 0 when O$
// has no row n.  Fails as get_string2 does when O$ is missing or not
// two-dimensional.
const char *object_text(int n);

#endif
