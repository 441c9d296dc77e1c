#include "objects.h"

#include "../base/figure.h"
#include "../zx81/charset.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"
#include "txtbuf.h"

#define FIELD_WIDTH OBJECT_WORD_FIELD

void objects_first(struct obj_cursor *c)
{
    c->i = 0;
    c->count = obj_count;
}

int objects_next(struct obj_cursor *c, struct object *o)
{
    if (c->i >= c->count)
        return 0;
    o->n = (int)++c->i;
    get_string2('O', o->n, txtbuf, &o->address);
    return 1;
}

int positions_next(struct obj_cursor *c, struct position *p)
{
    if (c->i >= c->count)
        return 0;
    p->n = (int)++c->i;
    p->room = to_int(get_float1('Q', p->n, &p->address));
    return 1;
}

void object_words_first(struct obj_cursor *c)
{
    unsigned rows = 0;
    int dims = get_array_dimensions('T', &rows);
    c->i = 0;
    c->count = dims > 0 ? rows : 0;
    c->width = c->count && dims == 2 ? get_width2('T') : 0;
}

void read_object_word(const char *text, int *word, int *n)
{
    *word = read_field(text, 0, FIELD_WIDTH);
    *n = read_field(text, FIELD_WIDTH, FIELD_WIDTH);
}

int object_words_next(struct obj_cursor *c, struct object_word *w)
{
    if (c->i >= c->count)
        return 0;
    get_string2('T', (int)++c->i, txtbuf, &w->address);
    read_object_word(txtbuf, &w->word, &w->n);
    // A row too short to hold the object number has it read as spaces:
    // its place is then the row's last code.
    w->object_address = w->address
        + (c->width > FIELD_WIDTH ? FIELD_WIDTH : c->width ? c->width - 1 : 0);
    return 1;
}

const char *object_text(int n)
{
    static char text[DECODE_SIZE];
    address32 row;
    return find_string2('O', n, text, &row) ? text : 0;
}
