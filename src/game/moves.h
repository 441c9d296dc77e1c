// The moves that the condition tables make: each GOTO of a row of A$ or
// C$, from each place that the row's AT conditions name, or from anywhere
// when it has none (its other conditions do not narrow the place).  A row
// the same as the row before it makes the same moves again: they are
// given once.
#ifndef ZANDRIFT_GAME_MOVES_H
#define ZANDRIFT_GAME_MOVES_H

#include "table.h"

#define PLACE_MIN -9   // the least and the most that an operand's two
#define PLACE_MAX 99   // characters read
#define PLACES (PLACE_MAX - PLACE_MIN + 1)

struct move {
    int table;               // 'A' or 'C'
    int row;                 // its index, from 1
    int word1, word2;        // A$ only, else 0
    address32 address;       // of the GOTO's code letter
    int anywhere;            // the row has no AT: it fires at any location
    int from;                // the AT's location, unless anywhere
    int to;
    struct row conditions;   // the scan for move_conditions_next
};

// Both tables, A$ first; the row of the last move is in txtbuf.
struct move_cursor {
    struct table_cursor t;
    struct row row;          // at its conditions, for each GOTO again
    struct row actions;      // the scan of its actions, past the GOTO
    struct row ats;          // the scan of its conditions, past the AT
    struct item go;          // the GOTO whose places are being given
    int going;               // go holds one
    int has_at;              // the row has an AT condition
    unsigned char given[(PLACES + 7) / 8];   // AT places given for go
};

// Starts on A$; fails as table_head does.
void moves_first(struct move_cursor *c);
// The next move; 0 after the last.  Reads each row into txtbuf, and fails
// as table_head does when C$ is reached and unusable.
int moves_next(struct move_cursor *c, struct move *m);
// The next condition of the move's row other than its AT: while the row
// is in txtbuf; 0 after the last.
int move_conditions_next(struct move *m, struct item *it);

#endif
