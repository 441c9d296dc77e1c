#include "newvars.h"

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

#define NUMBER_WIDTH 2   // a V$ row's word number, and a destination field

// How an array of the game's database is laid out anew.
#define LAY_ROWS 1     // one row of the section in each row of the array
#define LAY_EXITS 2    // M$: rows of pairs, or an element for each direction
#define LAY_WORDS 3    // V$, when the vocabulary is its rows
#define LAY_STARTS 4   // Q: an element for each object

// The arrays of the game's database, the sections that give them, and how
// each is laid out.
static const struct array {
    int kind, letter;
    const char *what;   // its name in messages
    int part;
    int layout;
    int grows;          // its rows widen to the longest text, not refuse it
} database[] = {
    {KIND_CHAR_ARRAY, 'A', "A$", PART_RESPONSE, LAY_ROWS, 0},
    {KIND_CHAR_ARRAY, 'C', "C$", PART_PROCESS, LAY_ROWS, 0},
    {KIND_CHAR_ARRAY, 'O', "O$", PART_OBJECTS, LAY_ROWS, 1},
    {KIND_CHAR_ARRAY, 'T', "T$", PART_OBJECT_WORDS, LAY_ROWS, 0},
    {KIND_CHAR_ARRAY, 'M', "M$", PART_CONNECTIONS, LAY_EXITS, 0},
    {KIND_CHAR_ARRAY, 'V', "V$", PART_VOCABULARY, LAY_WORDS, 0},
    {KIND_NUM_ARRAY, 'Q', "Q", PART_STARTS, LAY_STARTS, 0},
};
#define DATABASE_ARRAYS (sizeof database / sizeof database[0])

static unsigned char codes[CODES_MAX];
static long encoded;      // rows, elements and numbers written anew, not kept
static int laid[PARTS];   // the sections laid out in their arrays

static int name_of(const struct array *d)
{
    return VAR_NAME(d->kind, d->letter);
}

// The array of the database that the name byte `name` names, or 0.
static const struct array *database_array(int name)
{
    for (unsigned i = 0; i < DATABASE_ARRAYS; i++)
        if (name == name_of(&database[i]))
            return &database[i];
    return 0;
}

// Whether the game reads its section from the array: V$ is no part of a
// game whose vocabulary is the packed block.
static int holds_section(const struct array *d)
{
    return d->layout != LAY_WORDS || !packed_words();
}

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

// Row k (from 0) of the old array as it stands, padded to `width`.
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
// A text longer than `width` is refused.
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
static unsigned long emptied(int part)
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

// The rows of the section's new array.  O$ and Q may have rows past the
// game's object count O, which the game does not read: such an array keeps
// its rows, and the document's objects fill it from the first.  Any other
// array has the document's rows, and one that the document empties is
// kept with a row, or refused (see emptied).
static unsigned long new_rows(long entry, int part)
{
    unsigned long n = (unsigned long)edits.count[part], old = array_dim(entry, 0);
    if ((part == PART_OBJECTS || part == PART_STARTS) && old > obj_count && old > n)
        return old;
    if (n == 0 && old > 0 && !new_checking())   // a check sees the document's rows
        return emptied(part);
    return n;
}

// A two-dimensional character array with the section's rows.
static void rows_array(long entry, int part, int grows, const char *what)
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

// V$ with the document's rows.  The old rows are read through the
// vocabulary's own cursor, as the export read them.
static void vocabulary_array(long entry)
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

// Element (room, j) of M$(rooms, S, R): the old bytes when the destination
// is the old one, or the element is past the directions, else the number
// written out and padded with spaces.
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

static void directions_array(long entry)
{
    unsigned d[3] = { (unsigned)new_rows(entry, PART_CONNECTIONS), array_dim(entry, 1),
                      array_dim(entry, 2) };
    new_replaces(entry, next_var(entry));
    array_head(peek8(entry), 3, d, (unsigned long)d[0] * d[1] * d[2], "M$");
    // A check needs only the elements the game reads; past them the old
    // bytes are kept.
    unsigned elements = new_checking() && d[1] > DIRECTIONS ? DIRECTIONS : d[1];
    for (long room = 0; room < edits.count[PART_CONNECTIONS]; room++) {
        const struct piece *p = edit_piece(PART_CONNECTIONS, room);
        for (unsigned j = 0; j < elements; j++)
            element(entry, room, j, j < DIRECTIONS ? p->to[j] : 0);
    }
}

static void starts_array(long entry)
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

// The object count O, when the objects are given and their number changed.
static void object_count(long entry)
{
    unsigned char five[NUMBER_SIZE];
    new_replaces(entry, entry + 1 + NUMBER_SIZE);
    new_byte(peek8(entry));
    whole_five(edits.count[PART_OBJECTS], five);
    new_codes(five, NUMBER_SIZE);
}

static void lay_out_array(long a, const struct array *d)
{
    switch (d->layout) {
    case LAY_ROWS:
        rows_array(a, d->part, d->grows, d->what);
        break;
    case LAY_EXITS:
        if (exit_rows())
            rows_array(a, d->part, 0, d->what);
        else
            directions_array(a);
        break;
    case LAY_WORDS:
        vocabulary_array(a);
        break;
    default:
        starts_array(a);
        break;
    }
}

// Lays out the entry at `a`, the first of its name when `first` (the one
// the listing reads); returns the section that replaced it, or -1 when it
// was copied.
static int lay_out_entry(long a, int first)
{
    int name = peek8(a);
    const struct array *d = first ? database_array(name) : 0;
    if (first && name == VAR_NAME(KIND_NUMBER, 'O') && edits.present[PART_OBJECTS]
        && edits.count[PART_OBJECTS] != (long)obj_count) {
        object_count(a);
        return PART_OBJECTS;
    }
    if (!d || !holds_section(d) || !edits.present[d->part]) {
        new_keep(a, next_var(a));
        return -1;
    }
    laid[d->part] = 1;
    lay_out_array(a, d);
    return d->part;
}

// Whether the array at `a` is as long as its dimensions make it.
static int described(long a)
{
    int dims = peek8(a + ARRAY_DIMS);
    unsigned long length = (unsigned long)peek16(a + VAR_LENGTH), data = array_data_size(a);
    return dims > 0 && data < ARRAY_HUGE && length == 1 + 2 * (unsigned long)dims + data;
}

// Lays out the entry at `a`; `met` holds the name bytes met before it.  An
// array of the database that its dimensions do not describe, or that the
// old file's end cuts off, is laid out first as a check: unchanged, it is
// kept as it stands.  Changed, a cut-off array is laid out whole, while one
// its dimensions do not describe cannot be laid out as the game reads it.
static void entry_of(long a, unsigned char *met)
{
    int name = peek8(a), first = !met[name], part, unchanged;
    int whole = described(a), cut = next_var(a) > old_file_end();
    const struct array *d = database_array(name);
    met[name] = 1;
    if (!(first && d && (!whole || cut))) {
        lay_out_entry(a, first);
        return;
    }
    new_dry(1);
    encoded = 0;
    part = lay_out_entry(a, 1);
    unchanged = part < 0 || (!encoded && new_rows(a, part) == array_dim(a, 0));
    new_dry(0);
    if (unchanged) {
        new_keep(a, next_var(a));
        return;
    }
    if (!whole)
        fail("The game's array %s is not as long as its dimensions make it, "
             "so the document's changes to it cannot be laid out\n", d->what);
    lay_out_entry(a, 1);
}

// The next entry as the game's lookups reach it: an array whose dimensions
// need more than it holds is passed over by its length, as they pass it,
// 0 at the end, or where the walk cannot go on.
static int walk_next(struct var_cursor *c, struct var_entry *e)
{
    if (vars_next(c, e))
        return 1;
    if (c->damage != VARS_DAMAGE_SHAPE)
        return 0;
    e->address = e->last = c->at;
    e->kind = KIND_OF(peek8(c->at));
    e->next = next_var(c->at);
    c->at = e->next;
    c->damage = 0;
    return 1;
}

void check_emptied(void)
{
    for (unsigned i = 0; i < DATABASE_ARRAYS; i++) {
        const struct array *d = &database[i];
        unsigned rows = 0;
        if (!edits.present[d->part] || edits.count[d->part] || d->kind != KIND_CHAR_ARRAY
            || !holds_section(d))
            continue;
        if (get_array_dimensions(d->letter, &rows) > 0 && rows > 0)
            emptied(d->part);
    }
}

void check_variables(void)
{
    static unsigned char met[256];
    struct var_cursor c;
    struct var_entry e;
    for (int i = 0; i < 256; i++)
        met[i] = 0;
    vars_first(&c);
    while (walk_next(&c, &e))
        met[peek8(e.address)] = 1;
    for (unsigned i = 0; c.damage && i < DATABASE_ARRAYS; i++) {
        int name = name_of(&database[i]);
        if (!met[name] && var_seen(name) >= c.at)
            fail("The game's array %s lies past its damaged variables at "
                 "%04lx, so it cannot be laid out anew\n",
                 database[i].what, (unsigned long)c.at);
    }
}

void new_variables(long file_end)
{
    static unsigned char met[256];   // name bytes met so far
    struct var_cursor c;
    struct var_entry e;
    for (int i = 0; i < 256; i++)
        met[i] = 0;
    for (int i = 0; i < PARTS; i++)
        laid[i] = 0;
    vars_first(&c);
    while (walk_next(&c, &e))
        entry_of(e.address, met);
    new_keep(c.at, file_end);   // the end byte, and what follows it
    for (unsigned i = 0; i < DATABASE_ARRAYS; i++) {
        const struct array *d = &database[i];
        if (edits.present[d->part] && edits.count[d->part] && !laid[d->part]
            && holds_section(d))
            fail("The game has no array %s to hold the document's %s\n", d->what,
                 edit_section(d->part));
    }
}
