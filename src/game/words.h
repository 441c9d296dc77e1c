// The vocabulary: word numbers and the words the player types, from the
// rows of V$ or from the packed block at the end of the program.
#ifndef ZANDRIFT_GAME_WORDS_H
#define ZANDRIFT_GAME_WORDS_H

#include "../zx81/snap.h"

#define WORD_CODES 4       // the codes of a word that count
#define ROW_CODES 6        // a V$ row's number and word
#define WORD_TEXT_SIZE (2 * ROW_CODES + 1)   // decoded, brackets and NUL
#define WORD_MIN -9        // the least a two-character field reads
#define WORD_MAX 255       // a packed entry's number is one byte
#define WORD_ENTRY (WORD_CODES + 2)   // the index of first words: a mark, the
                                      // text cut to four places, its NUL
#define WORD_INDEX_SIZE ((WORD_MAX - WORD_MIN + 1) * WORD_ENTRY)

// A walk over the vocabulary's entries, synonyms included, in order.
struct word_cursor {
    unsigned long p;   // packed: the next entry's address
    int k;             // packed: entries so far in the group
    unsigned long r;   // V$: the last row read
    char text[WORD_TEXT_SIZE];
};

struct word {
    address32 address;
    int number;
    const char *text;   // from the cursor's own storage, not cut to four
};

void words_first(struct word_cursor *c);
// The next entry; 0 after the last.  Fails as get_string2 does on a V$ of
// the wrong shape.
int words_next(struct word_cursor *c, struct word *w);

// The entries of the vocabulary, synonyms included: the rows of V$, or the
// packed entries below D_FILE.  Reads no row of V$, so it never fails.
unsigned long count_words(void);

// Forgets the index of word numbers: the figures have changed.
void forget_words(void);
// The first word numbered n, at most four characters, or 0 when the
// vocabulary has none.
const char *find_word(int n);

#endif
