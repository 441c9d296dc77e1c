#include "exits.h"

#include <string.h>

#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"
#include "txtbuf.h"

#define PAIR_WIDTH (2 * EXIT_FIELD)   // a row's exit: word number and destination

void exits_begin(struct exit_cursor *c, int room, address32 address)
{
    c->room = room;
    c->k = 0;
    c->address = address;
    c->len = (int)strlen(txtbuf);
}

void exits_first(struct exit_cursor *c, int room)
{
    c->room = room;
    c->k = 0;
    if (exit_rows()) {
        address32 address;
        get_string2('M', room, txtbuf, &address);
        exits_begin(c, room, address);
    } else {
        get_string3('M', room, 1, txtbuf, &c->address);
        c->len = 0;
    }
}

static int next_pair(struct exit_cursor *c, struct exit *e)
{
    const char *t = txtbuf;
    int k = c->k;
    if (k >= c->len || (t[k] == '0' && t[k + 1] == '0') || t[k] == ' ')
        return 0;   // "00" or the spaces after the last pair
    e->address = code_address(c->address, t, k);
    e->word = read_field_in(t, c->len, k, EXIT_FIELD);
    e->to = read_field_in(t, c->len, k + EXIT_FIELD, EXIT_FIELD);
    c->k = k + PAIR_WIDTH;
    return 1;
}

static int next_element(struct exit_cursor *c, struct exit *e)
{
    while (c->k < DIRECTIONS) {
        int j = ++c->k;
        get_string3('M', c->room, j, txtbuf, &e->address);
        e->to = read_field(txtbuf, 0, -1);
        e->word = j;
        if (e->to != NO_EXIT)
            return 1;
    }
    return 0;
}

int exits_next(struct exit_cursor *c, struct exit *e)
{
    return exit_rows() ? next_pair(c, e) : next_element(c, e);
}
