// What a game's data points at in vain, found by walks over the data and
// handed out in the order of their addresses.
#ifndef ZANDRIFT_GAME_FINDINGS_H
#define ZANDRIFT_GAME_FINDINGS_H

#include "../zx81/snap.h"
#include "words.h"

// The kinds of finding.  Warnings come first, then notes.
#define FIND_OBJECT 1        // an operand names no object: a = value
#define FIND_LOCATION 2      // an operand names no location with text: a
#define FIND_MESSAGE 3       // an operand names no message with a line: a
#define FIND_TABLE_WORD 4    // a word column's number is no word: a
#define FIND_UNKNOWN 5       // a character where a code should stand
#define FIND_CUT 6           // an item cut off by the end of its row
#define FIND_EXIT_WORD 7     // an exit's word is no word: a = from, b = word
#define FIND_EXIT_TO 8       // an exit leads where there is no text: a, b, c = to
#define FIND_START 9         // an object starts where there is no text: a = object,
                             // b = location
#define FIND_NAMED_WORD 10   // an object word's word is no word: a = word, b = object
#define FIND_NAMED_OBJECT 11 // an object word names no object: a = word, b = object
#define FIND_RUNS_ON 12      // an item's text runs on into another's lines: a = its
                             // kind (0 location, 1 message), b = its number, c = its
                             // last line; letter and n: the other item's kind, number
#define FIND_UNREACHED 13    // note: no exit and no GOTO leads there: a = location
#define FIND_UNUSED 14       // note: nothing uses the word: a = number, text
#define FIRST_NOTE FIND_UNREACHED

#define CHECK_ROOMS 1024     // locations whose reaching is noted; more are not

struct finding {
    address32 address;
    int section;             // of the walk, for arrays that overlap (set by
    unsigned long seq;       // order_offer); findings of its section before it
                             // at its address
    int kind;
    int list;                // CONDITIONS or ACTIONS, for an item
    int table;               // 'A' or 'C', for a row's finding
    int letter, n;           // an item's code letter and first operand
    int a, b, c;
    char text[WORD_TEXT_SIZE];
};

// Makes the findings ready: analyses the loaded image, notes what the data
// reaches and uses, and walks it for the first findings.  Fails where a
// read of the data fails, before any finding is handed out.
void findings_first(void);
// The next finding by address; 0 after the last.
const struct finding *findings_next(void);

#endif
