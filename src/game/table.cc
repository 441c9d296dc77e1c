#include "table.h"

#include <string.h>

#include "../zx81/vars.h"
#include "field.h"
#include "txtbuf.h"

#define FIRST_ITEM 4   // in A$, after the two word numbers

address32 table_head(int table)
{
    address32 row;
    get_string2(table, 1, txtbuf, &row);
    return row;
}

void table_first(struct table_cursor *t, int table)
{
    t->table = table;
    t->rows = get_rows2(table);
    t->r = 0;
}

void row_begin(struct row *row, int table, int index, address32 address)
{
    row->table = table;
    row->index = index;
    row->address = address;
    row->len = (int)strlen(txtbuf);
    row->word1 = row->word2 = 0;
    row->pos = 0;
    if (table == WORDS_TABLE) {
        row->word1 = read_field_in(txtbuf, row->len, 0, WORD_WIDTH);
        row->word2 = read_field_in(txtbuf, row->len, WORD_WIDTH, WORD_WIDTH);
        row->pos = row->len < FIRST_ITEM ? row->len : FIRST_ITEM;
    }
    row->list = CONDITIONS;
    row->cut = 0;
}

int table_next(struct table_cursor *t, struct row *row)
{
    address32 address;
    if (t->r >= t->rows)
        return 0;
    t->r++;
    get_string2(t->table, (int)t->r, txtbuf, &address);
    row_begin(row, t->table, (int)t->r, address);
    return 1;
}

int items_next(struct row *row, struct item *it)
{
    const char *t = txtbuf;
    int pos = row->pos, second;
    if (row->cut || pos >= row->len || t[pos] == '.' || t[pos] == ' ')
        return 0;
    it->letter = (unsigned char)t[pos];
    it->n = read_field_in(t, row->len, pos + 1, OPERAND_WIDTH);
    it->code = find_code(row->list, it->letter, it->n);
    second = it->code ? it->code->second : READ_SECOND;
    it->m = second != READ_SECOND ? it->n + second
            : read_field_in(t, row->len, pos + 1 + OPERAND_WIDTH, OPERAND_WIDTH);
    it->pos = pos;
    it->address = code_address(row->address, txtbuf, pos);
    row->pos = pos + (it->code ? it->code->width : 1);
    if (row->pos > row->len)
        row->cut = 1;   // the row ended inside the item
    return 1;
}

int items_actions(struct row *row)
{
    if (row->cut)
        return 0;
    if (txtbuf[row->pos] == '.')
        row->pos++;
    row->list = ACTIONS;
    return 1;
}
