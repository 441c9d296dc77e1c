// The connections: which word leads from each location to which other, in
// the rows of M$ (word and destination pairs) or in M$(room, direction).
#ifndef ZANDRIFT_GAME_EXITS_H
#define ZANDRIFT_GAME_EXITS_H

#include "../zx81/snap.h"
#include "txtbuf.h"

#define DIRECTIONS 4   // M$(rooms, 4, n): one destination per direction
#define EXIT_FIELD 2   // a row's word number, and its destination, in characters
#define NO_EXIT 0      // a destination: none

// The exits of one location.
struct exit_cursor {
    int room;
    address32 address;   // of the location's row, or of its first element
    int k, len;          // rows: the next pair's place; the row's length
};

struct exit {
    address32 address;   // of the pair, or of the element
    int word, to;
};

// Reads the location's row (or its first element) into txtbuf; fails as
// get_string2 or get_string3 does.
void exits_first(struct exit_cursor *c, int room);
// Starts on a row of word and destination pairs already in txtbuf, as the
// rows layout holds them.
void exits_begin(struct exit_cursor *c, int room, address32 address);
// The next exit; 0 after the last.  In M$(room, direction) it reads each
// element into txtbuf.
int exits_next(struct exit_cursor *c, struct exit *e);

#endif
