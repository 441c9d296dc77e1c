#include "textlines.h"

#include "analyse.h"

int return_only(long line)
{
    return peek16(line + 2) == 2 && peek8(line + LINE_HEAD) == TK_RETURN;
}

long last_item_line(figure base, int n)
{
    for (int k = ITEM_LINES - 1; k >= 0; k--) {
        long line = find_basic(FIG(base + ITEM_STEP * (unsigned)n + (unsigned)k));
        if (line)
            return line;
    }
    return 0;
}

int items_end_with_return(figure base, figure count)
{
    for (unsigned long n = 1; n <= count; n++)
        if (find_basic(FIG(base + ITEM_STEP * n)) && return_only(last_item_line(base, (int)n)))
            return 1;
    return 0;
}

void text_first(struct text_cursor *c, figure base, int n)
{
    c->base = base;
    c->n = n;
    c->k = 0;
}

long text_next(struct text_cursor *c)
{
    while (c->k < ITEM_LINES) {
        figure number = FIG(c->base + ITEM_STEP * (unsigned)c->n
                            + (unsigned)c->k);
        long line = find_basic(number);
        c->k++;
        if (line && !return_only(line))
            return line;
    }
    return 0;
}

void blocks_first(struct block_cursor *c, figure base, figure count)
{
    c->base = base;
    c->count = count;
    c->i = 0;
}

long blocks_next(struct block_cursor *c, int *n)
{
    while (c->i < c->count) {
        long line;
        c->i++;
        line = find_basic(FIG(c->base + ITEM_STEP * c->i));
        if (line) {   // no first line: left out
            *n = (int)c->i;
            return line;
        }
    }
    return 0;
}

static int has_first_line(figure base, figure count, int n)
{
    return n >= 1 && (unsigned long)n <= count
           && find_basic(FIG(base + ITEM_STEP * (unsigned)n)) != 0;
}

int described(int n)
{
    return has_first_line(room_base, room_count, n);
}

int has_message(int n)
{
    return has_first_line(msgs_base, msgs_count, n);
}

int below_blocks(unsigned long n)
{
    return n < room_base && n < msgs_base;
}

void sysmsgs_first(struct sysmsg_cursor *c)
{
    chain_first(&c->lines);
}

long sysmsgs_next(struct sysmsg_cursor *c)
{
    long p;
    while ((p = chain_next(&c->lines)) != 0) {
        if (!below_blocks((unsigned long)peek16be(p)))
            return 0;
        if (peek8(p + LINE_HEAD) == TK_PRINT)
            return p;
    }
    return 0;
}
