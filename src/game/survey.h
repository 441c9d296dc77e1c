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

// Analyses the loaded image and makes every read of the listing that can
// fail, in the listing's order, and no others: it fails exactly where, and
// with the message with which, the whole listing (plain, no section left
// out) would end, but writes nothing.
void survey_game(struct survey *s);

#endif
