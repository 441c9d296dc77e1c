#include "cond.h"

#include "../base/flags.h"
#include "../base/output.h"
#include "../game/table.h"
#include "../zx81/basic.h"
#include "layout.h"
#include "objlist.h"
#include "textlist.h"
#include "vocab.h"

// The column where an item's operands end.
static int operands_end(int shown)
{
    return ITEM_INDENT + KEYWORD_FIELD + shown * OPERAND_FIELD
           + (shown - 1) * OPERAND_GAP;
}

static void show_thing(int names, int n)
{
    if (names == NAMES_LOCATION)
        show_room(n, COMMENT_COLUMN);
    else if (names == NAMES_OBJECT)
        show_obj(n);
    else
        show_msg(n, COMMENT_COLUMN);
}

static int commented(int names)
{
    return names == NAMES_LOCATION || names == NAMES_OBJECT
           || names == NAMES_MESSAGE;
}

// The verbose comment on an item that names one thing or two objects; then
// the item's newline.
static void comment(const struct item *it)
{
    const struct code *c = it->code;
    if (!verbose || !c || !c->shown || !commented(c->names[0])) {
        out_char('\n');
        return;
    }
    out_spaces(COMMENT_COLUMN - operands_end(c->shown));
    out_char(';');
    show_thing(c->names[0], it->n);
    if (c->shown == 2 && commented(c->names[1])) {
        continuation(COMMENT_COLUMN);
        show_thing(c->names[1], it->m);
    }
    out_char('\n');
}

static void show_item(const struct item *it)
{
    const struct code *c = it->code;
    out_spaces(ITEM_INDENT);
    if (!c) {
        out_fmt("??%c", it->letter);
    } else if (!c->keyword) {
        out_fmt("?%c%02d", c->letter, it->n);
    } else if (!c->shown) {
        out_str(c->keyword);
    } else {
        out_field(c->keyword, KEYWORD_FIELD);
        out_fmt("%3d", it->n);
        if (c->shown == 2)
            out_fmt("  %3d", it->m);
    }
    comment(it);
}

static void word_column(int n)
{
    if (n)
        show_word(n);
    else
        out_str(NO_WORD);
}

static void show_row(struct row *row)
{
    struct item it;
    out_fmt("%04lx: ", (unsigned long)row->address);
    if (row->table == WORDS_TABLE) {
        word_column(row->word1);
        out_char(' ');
        word_column(row->word2);
    } else {
        out_str(NO_WORDS);
    }
    out_str("  Conditions:\n");
    while (items_next(row, &it))
        show_item(&it);
    out_spaces(ACTIONS_INDENT);
    out_str("Actions:\n");
    if (!items_actions(row))
        return;
    while (items_next(row, &it))
        show_item(&it);
}

void condtable(int table)
{
    struct table_cursor t;
    struct row row;
    table_first(&t, table);
    while (table_next(&t, &row))
        show_row(&row);
    out_char('\n');
}

void dump_cond(void)
{
    out_fmt("%04lx: Response [Event] table\n", (unsigned long)table_head('A'));
    condtable('A');
    out_fmt("%04lx: Process [Status] table\n", (unsigned long)table_head('C'));
    condtable('C');
}
