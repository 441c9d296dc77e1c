// A game's figures at a glance, read the way the listing reads: what a scan
// of many files says of each.
#ifndef ZANDRIFT_GAME_SURVEY_H
#define ZANDRIFT_GAME_SURVEY_H

struct survey {
    unsigned long response_rows;   // rows of A$
    unsigned long process_rows;    // rows of C$
    unsigned long messages;        // messages that have a first line
    unsigned long words;           // entries of the vocabulary
};

// Analyses the loaded image and walks, in the listing's order, each cursor
// of the listing that reads the variables area, with the word lookups that
// the listing makes: it fails exactly where, and with the message with
// which, the whole listing (plain, no section left out) would end, but
// writes nothing, and warns only of the numbers that analyse reads.  (The
// cursors it leaves out read BASIC lines, or a row's text already read,
// and cannot fail.)
void survey_game(struct survey *s);

// Whether the variables area holds A$ and C$ as the game's two tables,
// two-dimensional character arrays, whole, before any damage the walk
// over the area meets.  Cannot fail.
int has_game_tables(void);

#endif
