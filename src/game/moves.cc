#include "moves.h"

#include <string.h>

#include "../zx81/vars.h"

// Whether the item names a location: AT is the one condition, and GOTO the
// one action, whose operand does.
static int names_place(const struct item *it)
{
    return it->code && it->code->shown && it->code->names[0] == NAMES_LOCATION;
}

// Whether the AT place p was given for the current GOTO; marks it so.
static int given_before(struct move_cursor *c, int p)
{
    int i = p - PLACE_MIN, bit = 1 << (i % 8);
    if (i < 0 || i >= PLACES)
        return 0;
    if (c->given[i / 8] & bit)
        return 1;
    c->given[i / 8] = (unsigned char)(c->given[i / 8] | bit);
    return 0;
}

// Starts on the row in c->row: whether it has an AT, its actions next.
static void row_start(struct move_cursor *c)
{
    struct item it;
    c->actions = c->row;
    c->has_at = 0;
    while (items_next(&c->actions, &it))
        c->has_at |= names_place(&it);
    if (!items_actions(&c->actions))
        c->actions.cut = 1;   // the row ended in its conditions: no actions
}

// Whether the row's text is the text of the row before it, whose moves it
// would only repeat.
static int repeats(const struct move_cursor *c)
{
    char before[DECODE_SIZE];
    address32 a;
    unsigned long n = (unsigned long)c->row.len + 1;   // and the NUL
    if (c->row.index < 2)
        return 0;
    get_string2(c->row.table, c->row.index - 1, before, &a);
    return memcmp(before, txtbuf, n) == 0;
}

static void table_start(struct move_cursor *c, int table)
{
    table_head(table);
    table_first(&c->t, table);
}

static int next_row(struct move_cursor *c)
{
    do {
        while (!table_next(&c->t, &c->row)) {
            if (c->t.table != WORDS_TABLE)
                return 0;
            table_start(c, 'C');
        }
    } while (repeats(c));
    row_start(c);
    return 1;
}

// The next GOTO of the row's actions that the row holds whole.
static int next_goto(struct move_cursor *c)
{
    while (items_next(&c->actions, &c->go))
        if (names_place(&c->go) && !c->actions.cut) {
            c->ats = c->row;
            memset(c->given, 0, sizeof c->given);
            return 1;
        }
    return 0;
}

// The next place the current GOTO moves from: each AT once, or anywhere.
static int next_place(struct move_cursor *c, struct move *m)
{
    struct item it;
    m->anywhere = !c->has_at;
    m->from = 0;
    if (m->anywhere) {
        c->going = 0;   // once
        return 1;
    }
    while (items_next(&c->ats, &it))
        if (names_place(&it) && !given_before(c, it.n)) {
            m->from = it.n;
            return 1;
        }
    return 0;
}

void moves_first(struct move_cursor *c)
{
    memset(c, 0, sizeof *c);
    table_start(c, WORDS_TABLE);
    c->actions.cut = 1;   // no row yet
}

int moves_next(struct move_cursor *c, struct move *m)
{
    for (;;) {
        if (c->going && next_place(c, m))
            break;
        c->going = next_goto(c);
        if (!c->going && !next_row(c))
            return 0;
    }
    m->table = c->row.table;
    m->row = c->row.index;
    m->word1 = c->row.word1;
    m->word2 = c->row.word2;
    m->address = c->go.address;
    m->to = c->go.n;
    m->conditions = c->row;
    return 1;
}

int move_conditions_next(struct move *m, struct item *it)
{
    while (items_next(&m->conditions, it))
        if (m->anywhere || !names_place(it) || it->n != m->from)
            return 1;
    return 0;
}
