// The vocabulary section, and words written by number.
#ifndef ZANDRIFT_LISTING_VOCAB_H
#define ZANDRIFT_LISTING_VOCAB_H

// Writes the word numbered n in four places, or "W%03d" with n when the
// vocabulary has none; the first of several synonyms wins.
void show_word(int n);

void dump_vocab(void);

#endif
