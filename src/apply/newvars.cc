#include "newvars.h"

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "../game/words.h"
#include "../zx81/number.h"
#include "../zx81/vars.h"
#include "edits.h"
#include "newarrays.h"
#include "newimage.h"
#include "newtexts.h"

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

// The next entry as the game's lookups reach it, or 0 at the end or where
// the walk cannot go on: an array whose dimensions need more than it holds
// is passed over by its length, as they pass it.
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
            emptied_rows(d->part);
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
