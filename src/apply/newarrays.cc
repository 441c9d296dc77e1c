#include "newarrays.h"

#include "../base/fail.h"
#include "../base/figure.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "../game/field.h"
#include "../game/words.h"
#include "../zx81/charset.h"
#include "../zx81/number.h"
#include "../zx81/vars.h"
#include "edits.h"
#include "newimage.h"
#include "newtexts.h"

#define NUMBER_WIDTH 2   // a V$ row's word number

long encoded;

static unsigned char codes[CODES_MAX];

// The head of a new array: its name, length, dimension count and
// dimensions; `data` bytes follow.
static void array_head(int name, int dims, const unsigned *d, unsigned long data,
                       const char *what)
{
    unsigned long length = 1 + 2 * (unsigned long)dims + data;
    if (length > 0xFFFF && !new_checking())
        fail("The new %s needs %d bytes, more than a ZX81 array holds\n", what,
             (int)length);
    new_byte(name);
    new_word((unsigned)length);
    new_byte(dims);
    for (int i = 0; i < dims; i++)
        new_word(d[i]);
}

// Row k (from 0) of the old array as it stands, padded to `width`: a row
// so widened counts as written anew.
static void old_row(long entry, long k, unsigned width, unsigned old_width)
{
    long old = array_data(entry, 2) + (long)old_width * k;
    encoded += width > old_width;
    if (new_checking())
        return;
    new_copy(old, old + (long)old_width);
    for (unsigned i = old_width; i < width; i++)
        new_byte(CH_SPACE);
}

// A row of spaces: the Process table's one row when the document empties it.
static void blank_row(unsigned width)
{
    encoded++;
    for (unsigned i = 0; i < width && !new_checking(); i++)
        new_byte(CH_SPACE);
}

// Row k (from 0) of the section as `width` codes: the old row's bytes when
// its text is the old one's, else its text encoded and padded with spaces.
// A row with no text, and a text longer than `width`, are refused.
static void row(int part, long k, long entry, unsigned width, unsigned old_width,
                const char *what)
{
    const struct piece *p = edit_piece(part, k);
    unsigned long n;
    long old = array_data(entry, 2) + (long)old_width * k;
    if (p->text == NO_TEXT)
        fail("%s is missing\n", edit_place(part, p, "text"));
    if (k < (long)array_dim(entry, 0) && same_row(p, (address32)old, old_width)) {
        old_row(entry, k, width, old_width);
        return;
    }
    if (new_checking()) {   // a check ends at the first row written anew
        encoded++;
        return;
    }
    n = row_codes(part, p, codes);
    if (n > width)
        fail("%s: longer than the %d characters of a row of %s\n",
             edit_place(part, p, "text"), (int)width, what);
    note_graphics_row(p, k < (long)array_dim(entry, 0) ? (address32)old : 0, old_width);
    new_codes(codes, n);
    for (unsigned long i = n; i < width; i++)
        new_byte(CH_SPACE);
}

// `width`, or the section's longest text when that is longer: the width of
// an array that grows to it.
static unsigned widest(int part, unsigned width)
{
    for (long k = 0; k < edits.count[part]; k++) {
        const struct piece *p = edit_piece(part, k);
        unsigned long n = p->text == NO_TEXT ? 0 : row_codes(part, p, codes);
        if (n > width)
            width = (unsigned)n;
    }
    return width;
}

// A section that the document empties would leave its array with no rows,
// which the ZX81 never makes (DIM refuses a dimension of 0).  O$ and Q keep
// a row past the object count O, which the game does not read; the Process
// table keeps a blank row, which its engine reads as a row of no
// conditions and no actions, doing nothing.  Any other is refused.
unsigned long emptied_rows(int part)
{
    static const char *const why[PARTS] = {
        "the Response table's words 0 and 0 could match what the player types",
        0, 0, 0, 0,
        "the game's locations are its rows",
        "the game would know no word",
        0, 0,
        "a row of T$ would name object 0 by word 0",
    };
    if (part == PART_OBJECTS || part == PART_STARTS || part == PART_PROCESS)
        return 1;
    fail("%s: the document empties it, and a ZX81 array has at least one row: "
         "keep one (a blank row will not do: %s)\n", edit_section(part), why[part]);
}

unsigned long new_rows(long entry, int part)
{
    unsigned long n = (unsigned long)edits.count[part], old = array_dim(entry, 0);
    if ((part == PART_OBJECTS || part == PART_STARTS) && old > obj_count && old > n)
        return old;
    if (n == 0 && old > 0 && !new_checking())   // a check sees the document's rows
        return emptied_rows(part);
    return n;
}

// Past the document's rows, O$ keeps the old ones and C$ has its blank row.
void rows_array(long entry, int part, int grows, const char *what)
{
    unsigned long rows = new_rows(entry, part);
    unsigned old_width = array_dim(entry, 1), d[2];
    d[0] = (unsigned)rows;
    d[1] = grows ? widest(part, old_width) : old_width;
    if (rows > 0xFFFF)
        fail("%s holds more rows than a ZX81 array can\n", what);
    new_replaces(entry, next_var(entry));
    array_head(peek8(entry), 2, d, (unsigned long)d[0] * d[1], what);
    for (long k = 0; k < (long)rows; k++)
        if (k < edits.count[part])
            row(part, k, entry, d[1], old_width, what);
        else if (part == PART_PROCESS)
            blank_row(d[1]);
        else
            old_row(entry, k, d[1], old_width);
}

// A V$ row: the number in two characters, then the word.  The old row
// `old` (0 past the old rows) is kept when the piece has its number and
// the word as the export wrote it.
static void vocabulary_row(long entry, long k, unsigned width,
                           const struct word *old)
{
    const struct piece *p = edit_piece(PART_VOCABULARY, k);
    unsigned long n;
    int number = (int)p->number;
    if (p->text == NO_TEXT)
        fail("%s is missing\n", edit_place(PART_VOCABULARY, p, "word"));
    if (old && old->number == number && same_text(p, old->text)) {
        long row = array_data(entry, 2) + (long)width * k;
        new_copy(row, row + (long)width);
        return;
    }
    encoded++;
    if (new_checking())
        return;
    if (number < -9 || number > 99)
        fail("%s: a V$ row holds a word number from -9 to 99\n",
             edit_place(PART_VOCABULARY, p, "number"));
    n = row_codes(PART_VOCABULARY, p, codes + NUMBER_WIDTH);
    note_graphics_text(p, old ? old->text : 0);
    codes[0] = (unsigned char)(number < 0 ? CH_MINUS : number < 10 ? CH_ZERO : CH_ZERO + number / 10);
    codes[1] = (unsigned char)(CH_ZERO + (number < 0 ? -number : number % 10));
    if (n + NUMBER_WIDTH > width)
        fail("%s: longer than the %d characters of a row of V$\n",
             edit_place(PART_VOCABULARY, p, "word"), (int)width);
    new_codes(codes, n + NUMBER_WIDTH);
    for (unsigned long i = n + NUMBER_WIDTH; i < width; i++)
        new_byte(CH_SPACE);
}

// The old rows are read through the vocabulary's own cursor, as the export
// read them.
void vocabulary_array(long entry)
{
    unsigned d[2] = { (unsigned)new_rows(entry, PART_VOCABULARY), array_dim(entry, 1) };
    struct word_cursor c;
    struct word w;
    int more;
    new_replaces(entry, next_var(entry));
    array_head(peek8(entry), 2, d, (unsigned long)d[0] * d[1], "V$");
    words_first(&c);
    more = 1;
    for (long k = 0; k < edits.count[PART_VOCABULARY]; k++) {
        more = more && k < (long)array_dim(entry, 0) && words_next(&c, &w);
        vocabulary_row(entry, k, d[1], more ? &w : 0);
    }
}

// Element (room, j) of M$(rooms, S, R): for a room the old array holds, its
// old bytes when the destination is the old one or the element is past the
// directions; else the destination written out and padded with spaces.
static void element(long entry, long room, unsigned j, int to)
{
    unsigned second = array_dim(entry, 1), width = array_dim(entry, 2);
    long old = array_data(entry, 3) + (long)width * (room * second + j);
    char decoded[DECODE_SIZE];
    int digits = 0;
    if (room < (long)array_dim(entry, 0)) {
        decode_string((address32)old, width, decoded);
        if (read_field(decoded, 0, -1) == to || j >= DIRECTIONS) {
            new_copy(old, old + (long)width);
            return;
        }
    }
    encoded++;
    if (new_checking())
        return;
    for (long v = to < 0 ? -(long)to : to; v > 0 || digits == 0; v /= 10)
        digits++;
    if (to < 0 || (unsigned)digits > width)
        fail("connections[%d]: destination %d does not fit the %d characters "
             "of an element of M$\n", (int)room, to, (int)width);
    for (int i = digits - 1, v = to; i >= 0; i--, v /= 10)
        codes[i] = (unsigned char)(CH_ZERO + v % 10);
    new_codes(codes, (unsigned long)digits);
    for (unsigned i = (unsigned)digits; i < width; i++)
        new_byte(CH_SPACE);
}

// A check needs only the elements the game reads: past them the layout
// keeps the old bytes.
void directions_array(long entry)
{
    unsigned d[3] = { (unsigned)new_rows(entry, PART_CONNECTIONS), array_dim(entry, 1),
                      array_dim(entry, 2) };
    new_replaces(entry, next_var(entry));
    array_head(peek8(entry), 3, d, (unsigned long)d[0] * d[1] * d[2], "M$");
    unsigned elements = new_checking() && d[1] > DIRECTIONS ? DIRECTIONS : d[1];
    for (long room = 0; room < edits.count[PART_CONNECTIONS]; room++) {
        const struct piece *p = edit_piece(PART_CONNECTIONS, room);
        for (unsigned j = 0; j < elements; j++)
            element(entry, room, j, j < DIRECTIONS ? p->to[j] : 0);
    }
}

// An element's old number is kept when the document gives the same
// location, or gives none there (O$ keeping rows past the object count).
void starts_array(long entry)
{
    unsigned d[1] = { (unsigned)new_rows(entry, PART_STARTS) };
    unsigned char five[NUMBER_SIZE];
    new_replaces(entry, next_var(entry));
    array_head(peek8(entry), 1, d, (unsigned long)d[0] * NUMBER_SIZE, "Q");
    for (long k = 0; k < (long)d[0]; k++) {
        const struct piece *p = k < edits.count[PART_STARTS] ? edit_piece(PART_STARTS, k) : 0;
        long old = array_data(entry, 1) + NUMBER_SIZE * k;
        if (k < (long)array_dim(entry, 0) && (!p || to_int(peekf(old)) == p->number)) {
            new_copy(old, old + NUMBER_SIZE);
            continue;
        }
        encoded++;
        if (new_checking())
            continue;
        whole_five(p->number, five);
        new_codes(five, NUMBER_SIZE);
    }
}
