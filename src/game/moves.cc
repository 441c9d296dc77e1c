#include "moves.h"

#include <string.h>

#include "../zx81/vars.h"

// Whether the item names a location: AT is the one condition, and GOTO the
// one action, whose operand does.
static int names_place(const struct item *it)
{
    return it->code && it->code->shown && it->code->names[0] == NAMES_LOCATION;
}

// Starts on the row in c->row, its actions next: whether it can fire, as
// a row whose ATs name two places cannot.
static int row_start(struct move_cursor *c)
{
    struct item it;
    c->actions = c->row;
    c->has_at = 0;
    while (items_next(&c->actions, &it)) {
        if (!names_place(&it))
            continue;
        if (c->has_at && it.n != c->place)
            return 0;   // at two places at once
        c->has_at = 1;
        c->place = it.n;
    }
    if (!items_actions(&c->actions))
        c->actions.cut = 1;   // the row ended in its conditions: no actions
    return 1;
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
    } while (repeats(c) || !row_start(c));
    return 1;
}

// The next GOTO of the row's actions that the row holds whole.
static int next_goto(struct move_cursor *c)
{
    while (items_next(&c->actions, &c->go))
        if (names_place(&c->go) && !c->actions.cut)
            return 1;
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
    while (!next_goto(c))
        if (!next_row(c))
            return 0;
    m->anywhere = !c->has_at;
    m->from = c->has_at ? c->place : 0;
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
        if (!names_place(it))
            return 1;
    return 0;
}
