// The game's texts, held in BASIC PRINT lines: locations and messages in
// blocks of lines at fixed numbers, system messages below both blocks.
#ifndef ZANDRIFT_GAME_TEXTLINES_H
#define ZANDRIFT_GAME_TEXTLINES_H

#include "../base/figure.h"
#include "../zx81/basic.h"

#define ITEM_LINES 9   // lines base + 10n + 0..8; the ninth number is no one's
#define ITEM_STEP 10   // line numbers from one item to the next

// The lines of one location or message that hold its text.
struct text_cursor {
    figure base;
    int n, k;
};

// Whether the BASIC line at `line` holds only RETURN: no part of a text.
int return_only(long line);

// The address of the last of item n's lines base + 10n + 0 to 8, a
// RETURN-only one included, or 0 when it has none.
long last_item_line(figure base, int n);

// Whether some location (or message) that the game has ends with a line
// of RETURN alone: the engine calls them with GOSUB, so that the text of
// one that does not end so runs on into the lines after it.
int items_end_with_return(figure base, figure count);

void text_first(struct text_cursor *c, figure base, int n);
// Address of the next line of the text, RETURN-only lines left out; 0
// after the last.
long text_next(struct text_cursor *c);

// The locations or the messages that have a first line, in order.
struct block_cursor {
    figure base, count;
    unsigned long i;
};

void blocks_first(struct block_cursor *c, figure base, figure count);
// Address of the next item's first line, its number in *n; 0 after the last.
long blocks_next(struct block_cursor *c, int *n);

// Whether location n is one of the game's and has a description (its first
// line); whether message n is one of its messages and has a first line.
int described(int n);
int has_message(int n);

// Whether line number `n` is below both blocks, where the system messages
// stand: the one test of that for every reader and writer.
int below_blocks(unsigned long n);

// The system messages: PRINT lines numbered below both blocks.
struct sysmsg_cursor {
    struct chain_cursor lines;
};

void sysmsgs_first(struct sysmsg_cursor *c);
// Address of the next system message's line; 0 after the last.
long sysmsgs_next(struct sysmsg_cursor *c);

#endif
