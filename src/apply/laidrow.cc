// Rows as they lay out: a table row's words, conditions and actions, a
// row of exits, an object word, read from a row's text as the listing
// reads it; and the game's own row at a piece's place, read when first
// needed.
#include "laidrow.h"

#include <string.h>

#include "../game/exits.h"
#include "../game/objects.h"
#include "../game/table.h"
#include "../game/txtbuf.h"
#include "../zx81/vars.h"

struct laid_row game_row;
address32 game_row_at;
static int game_read;    // game_row holds the game's row at the piece's place
static int game_there;   // the game has a row there

void decode_piece(const struct piece *p)
{
    const char *t = edit_text(p);
    unsigned long i = 0, n = 0;
    while (i < p->len && n < DECODE_SIZE - 1) {
        if (i + 1 < p->len && t[i] == POUND_UTF8[0] && t[i + 1] == POUND_UTF8[1]) {
            txtbuf[n++] = POUND_BYTE;
            i += 2;
            continue;
        }
        txtbuf[n++] = t[i++];
    }
    txtbuf[n] = 0;
}

void copy_row(struct laid_row *to, const struct laid_row *from)
{
    to->words[0] = from->words[0];
    to->words[1] = from->words[1];
    for (int list = 0; list < 2; list++) {
        to->count[list] = from->count[list];
        memcpy(to->items[list], from->items[list],
               (unsigned long)from->count[list] * sizeof from->items[list][0]);
    }
}

void clear_row(struct laid_row *r)
{
    r->words[0] = r->words[1] = 0;
    r->count[0] = r->count[1] = 0;
}

void row_add(struct laid_row *r, int list, int letter, int width, int n, int m)
{
    struct laid *l;
    if (r->count[list] == ROW_ITEMS)
        return;
    l = &r->items[list][r->count[list]++];
    l->letter = letter;
    l->width = width;
    l->n = n;
    l->m = m;
}

// The table row in txtbuf as it lays out, read as the listing reads it.
static void parse_table_row(int table, struct laid_row *r)
{
    struct row row;
    struct item it;
    clear_row(r);
    row_begin(&row, table, 0, 0);
    r->words[0] = row.word1;
    r->words[1] = row.word2;
    while (items_next(&row, &it))
        row_add(r, CONDITIONS, it.letter, it.code ? it.code->width : 1, it.n, it.m);
    if (items_actions(&row))
        while (items_next(&row, &it))
            row_add(r, ACTIONS, it.letter, it.code ? it.code->width : 1, it.n, it.m);
}

// The row of exits in txtbuf, as the listing reads it.
static void parse_exits(struct laid_row *r)
{
    struct exit_cursor c;
    struct exit e;
    clear_row(r);
    exits_begin(&c, 0, 0);
    while (exits_next(&c, &e))
        row_add(r, 0, 0, 0, e.word, e.to);
}

static void parse_object_word(struct laid_row *r)
{
    clear_row(r);
    read_object_word(txtbuf, &r->words[0], &r->words[1]);
}

void parse_row(int part, struct laid_row *r)
{
    if (part == PART_CONNECTIONS)
        parse_exits(r);
    else if (part == PART_OBJECT_WORDS)
        parse_object_word(r);
    else
        parse_table_row(part == PART_RESPONSE ? WORDS_TABLE : 'C', r);
}

int row_array(int part)
{
    switch (part) {
    case PART_RESPONSE: return 'A';
    case PART_PROCESS: return 'C';
    case PART_CONNECTIONS: return 'M';
    default: return 'T';
    }
}

int game_row_of(int part, long k)
{
    if (!game_read) {
        game_read = 1;
        game_there = find_string2(row_array(part), (int)k + 1, txtbuf, &game_row_at);
        if (game_there)
            parse_row(part, &game_row);
    }
    return game_there;
}

void game_row_forget(void)
{
    game_read = 0;
}
