// The game's figures: where its database lies and how it is laid out.
#ifndef ZANDRIFT_LISTING_ANALYSE_H
#define ZANDRIFT_LISTING_ANALYSE_H

#include "../zx81/figure.h"

#define ROOM_BASE 8000       // location n: lines 8000 + 10n ... + 8
#define MSGS_LINE 4310       // holds the first message line number
#define CARRY_LINE 4100      // holds the carrying capacity
#define MSGS_OFFSET 10       // of the number in line 4310
#define CARRY_OFFSET 18      // of the number in line 4100

// All set by analyse; zero before it.
extern figure msgs_base;     // message n: lines msgs_base + 10n ... + 8
extern figure msgs_count;
extern figure room_base;
extern figure room_count;    // rows of M$
extern figure conn_format;   // dimensions of M$
extern figure obj_count;     // O
extern figure voc_format;    // dimensions of V$
extern figure voc_base;      // packed vocabulary: D_FILE - (16525)
extern figure word_count;    // rows of V$
extern figure carry;         // from line 4100, 0 without it

// Zeros every figure.
void clear_figures(void);
// Sets the figures from the loaded image; fails without line 4310 or O.
void analyse(void);

#endif
