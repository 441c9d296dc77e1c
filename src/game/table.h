// The condition tables A$ (Response) and C$ (Process), read row by row and
// item by item.
#ifndef ZANDRIFT_GAME_TABLE_H
#define ZANDRIFT_GAME_TABLE_H

#include "../zx81/snap.h"
#include "codes.h"
#include "txtbuf.h"

#define WORDS_TABLE 'A'   // the table whose rows begin with two word numbers
#define WORD_WIDTH 2      // digits of a word number in a row

// A walk over the rows of one table.
struct table_cursor {
    int table;          // 'A' or 'C'
    unsigned rows, r;   // the table's rows; the last one read
};

// One row, its text in txtbuf while it is worked on.
struct row {
    int table;
    int index;             // from 1
    address32 address;     // of its first code
    int len;               // of its decoded text
    int word1, word2;      // A$ only, else 0
    int pos;               // where the scan of its items stands
    int list;              // CONDITIONS or ACTIONS
    int cut;               // an item ran past the row's end: both lists end
};

// One item of a row.
struct item {
    const struct code *code;   // 0: the letter is no code
    int letter;                // the character where a code stands
    int n, m;                  // its operands as shown (m: the second)
    int pos;                   // its place in the row's decoded text
    address32 address;         // of its code letter
};

// The address of the table's first row; fails as get_string2 does when the
// table is missing, has another shape or no rows.
address32 table_head(int table);

void table_first(struct table_cursor *t, int table);
// Starts on the row of `table` whose decoded text is in txtbuf: its word
// numbers read, its conditions next.
void row_begin(struct row *row, int table, int index, address32 address);
// Reads the next row into txtbuf and starts on its conditions; 0 after the
// last row.
int table_next(struct table_cursor *t, struct row *row);

// The next item of the row's current list; 0 at the list's end.
int items_next(struct row *row, struct item *it);
// Moves from the conditions to the actions; 0 when the row ended inside
// an item, which ends both lists.
int items_actions(struct row *row);

#endif
