// A row of A$, C$, M$ or T$ as it lays out, for resolving a row's text
// against the members beside it (members.cc): read from a text
// (laidrow.cc), made from the members (memberrow.cc), and written back as
// text (rowtext.cc).  Only those files include this.
#ifndef ZANDRIFT_APPLY_LAIDROW_H
#define ZANDRIFT_APPLY_LAIDROW_H

#include "../game/codes.h"
#include "../game/field.h"
#include "../zx81/snap.h"
#include "edits.h"

#define ROW_ITEMS DECODE_SIZE   // items of a row at most: one to a character
#define FIELD_WIDTH 2           // an operand, a word number, a destination

// An item as it lays out in a row: its letter and what its fields hold.
struct laid {
    int letter;     // as decoded text: POUND_BYTE for the pound sign
    int width;      // 1, 3 or 5 characters
    int n, m;
};

// A row as it lays out: a table row's words and lists, a row of exits
// (pairs of word and destination in items[0]), an object word.
struct laid_row {
    int words[2];
    int count[2];
    struct laid items[2][ROW_ITEMS];
};

// {======== Rows read from text (laidrow.cc)

extern struct laid_row game_row;   // the game's row at the piece's place: set by game_row_of
extern address32 game_row_at;      // where it lies: set by game_row_of

// The text of piece `p` into txtbuf as decoded text.
void decode_piece(const struct piece *p);
void copy_row(struct laid_row *to, const struct laid_row *from);
void clear_row(struct laid_row *r);
// Item `letter` with its fields n and m, `width` characters, at the end of
// `list` (CONDITIONS or ACTIONS; 0 for an exit); past ROW_ITEMS, left out.
void row_add(struct laid_row *r, int list, int letter, int width, int n, int m);
// The row of section `part` in txtbuf, as the listing reads it.
void parse_row(int part, struct laid_row *r);
// The array that holds the section's rows: 'A', 'C', 'M' or 'T'.
int row_array(int part);
// The game's row k (from 0) of the section as it lays out, into game_row,
// read when first needed since game_row_forget; 0 when the game has no
// such row.
int game_row_of(int part, long k);
void game_row_forget(void);

// }========

// {======== Rows from members and to text (memberrow.cc, rowtext.cc)

// The row as the members of piece `p` lay it out: what they leave out as
// `base` has it.
void member_layout(const struct piece *p, const struct laid_row *base, struct laid_row *r);
// Gives piece `p` the text the row `r` lays out, padded to `width`; fails
// when it is longer than a row of `array` ("A$").
void give_row(const struct piece *p, const struct laid_row *r, unsigned width,
              const char *array);

// Whether v fits a field of `width` characters, as a decimal field reads it.
static inline int fits_field(long v, int width)
{
    long most = 1, least;
    for (int i = 0; i < width; i++)
        most *= 10;
    least = width > 1 ? -(most / 10 - 1) : 0;
    return v >= least && v < most;
}

static inline const char *list_name(int list)
{
    return list == CONDITIONS ? "conditions" : "actions";
}

// }========

#endif
