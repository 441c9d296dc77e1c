// The moves that the condition tables make: each GOTO of a row of A$ or
// C$, from the place that the row's AT conditions name, or from anywhere
// when it has none (its other conditions do not narrow the place).  A row
// whose ATs name two places never fires and makes none; a row the same as
// the row before it would make the same moves again: they are given once.
#ifndef ZANDRIFT_GAME_MOVES_H
#define ZANDRIFT_GAME_MOVES_H

#include "table.h"

struct move {
    int table;               // 'A' or 'C'
    int row;                 // its index, from 1
    int word1, word2;        // A$ only, else 0
    address32 address;       // of the GOTO's code letter
    int anywhere;            // the row has no AT: it fires at any location
    int from;                // the ATs' location, unless anywhere
    int to;
    struct row conditions;   // the scan for move_conditions_next
};

// Both tables, A$ first; the row of the last move is in txtbuf.
struct move_cursor {
    struct table_cursor t;
    struct row row;          // at its conditions, for each move's
    struct row actions;      // the scan of its actions, past the last GOTO
    struct item go;          // the last GOTO
    int has_at, place;       // the row has AT conditions, naming this place
};

// Starts on A$; fails as table_head does.
void moves_first(struct move_cursor *c);
// The next move; 0 after the last.  Reads each row into txtbuf, and fails
// as table_head does when C$ is reached and unusable.
int moves_next(struct move_cursor *c, struct move *m);
// The next condition of the move's row other than its ATs: while the row
// is in txtbuf; 0 after the last.
int move_conditions_next(struct move *m, struct item *it);

#endif
