// The game's figures: where its database lies and how it is laid out.
#ifndef ZANDRIFT_GAME_ANALYSE_H
#define ZANDRIFT_GAME_ANALYSE_H

#include "../base/figure.h"

#define ROOM_BASE 8000        // location n: lines 8000 + 10n ... + 8
#define MSGS_LINE 4310        // holds the first message line number
#define CARRY_LINE 4100       // holds the carrying capacity
#define MSGS_OFFSET 10        // of the number in line 4310
#define CARRY_OFFSET 18       // of the number in line 4100
#define VOC_SIZE_WORD 16525L  // size of the packed vocabulary block
#define VOC_GROUP_BYTE 16531L // entries per group of the packed block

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

// Whether the vocabulary is the packed block rather than the rows of V$.
int packed_words(void);
// Whether M$ holds exits as word and destination pairs in its rows.
int exit_rows(void);

// The layouts by name: "rows" or "packed"; "rows", "directions" or "none"
// (no locations).
const char *words_layout(void);
const char *exits_layout(void);

#endif
