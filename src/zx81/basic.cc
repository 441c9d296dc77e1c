#include "basic.h"

#include <string.h>

#include "../base/output.h"

// Address of the first line of each number, 0 for none: one walk over the
// program, made when a lookup first needs it.
static int indexed;

#ifdef ZANDRIFT_FAR_IMAGE
// The DOS program keeps the index in a segment of its own, which the
// start-up puts in GS.
static unsigned first_line(unsigned n)
{
    unsigned short v;
    __asm__ volatile("movw %%gs:(%1), %0" : "=r"(v) : "r"(2 * n) : "memory");
    return v;
}

static void set_first_line(unsigned n, unsigned a)
{
    unsigned short v = (unsigned short)a;
    __asm__ volatile("movw %0, %%gs:(%1)" : : "r"(v), "r"(2 * n) : "memory");
}

static void clear_index(void)
{
    for (unsigned n = 0; n <= LAST_LINE; n++)
        set_first_line(n, 0);
}
#else
static unsigned short lines[LAST_LINE + 1];

static unsigned first_line(unsigned n)
{
    return lines[n];
}

static void set_first_line(unsigned n, unsigned a)
{
    lines[n] = (unsigned short)a;
}

static void clear_index(void)
{
    memset(lines, 0, sizeof lines);
}
#endif

void forget_lines(void)
{
    indexed = 0;
}

static void index_lines(void)
{
    struct chain_cursor c;
    long a;
    clear_index();
    chain_first(&c);
    while ((a = chain_next(&c)) != 0) {
        unsigned n = (unsigned)peek16be(a);
        if (!first_line(n))
            set_first_line(n, (unsigned)a);
    }
    indexed = 1;
}

long find_basic(unsigned long number)
{
    if (number > LAST_LINE)   // such a number ends the program
        return 0;
    if (!indexed)
        index_lines();
    return first_line((unsigned)number);
}

void dfile_first(struct dfile_cursor *c)
{
    chain_first(&c->lines);
    c->d_file = peek16(SYS_D_FILE);
    c->damage = c->d_file < PROG_START ? PROG_DAMAGE_BOUNDS : 0;
}

static int line_damage(long a, long d_file)
{
    if (a + LINE_HEAD > d_file)
        return PROG_DAMAGE_HEAD;
    if (peek16be(a) > LAST_LINE)
        return PROG_DAMAGE_NUMBER;
    if (peek16(a + 2) == 0)
        return PROG_DAMAGE_EMPTY;
    return line_end(a) > d_file ? PROG_DAMAGE_PAST : 0;
}

long dfile_next(struct dfile_cursor *c)
{
    long a = c->lines.at;
    if (c->damage || a == c->d_file)
        return 0;
    c->damage = line_damage(a, c->d_file);
    return c->damage ? 0 : chain_next(&c->lines);
}

void codes_first(struct line_codes *c, long line)
{
    long len = peek16(line + 2);
    c->at = line + LINE_HEAD;
    c->end = c->at + (len > 1 ? len - 1 : 0);   // the NEWLINE
    if (c->end > SNAP_END + 1)
        c->end = SNAP_END + 1;   // no code past the image
    c->quote = c->clause = c->broke = 0;
}

void continuation(int width)
{
    out_char('\n');
    out_spaces(width);
    if (width > PLAIN_WIDTH)
        out_char(';');
}

void listline(long address, int width)
{
    struct line_codes c;
    int code;

    out_fmt("%04d", peek16be(address));
    inverse = 0;
    codes_first(&c, address);
    while ((code = codes_next(&c)) >= 0) {
        showchar(code, width);
        if (codes_break(&c, code))
            continuation(width);
    }
}

void line_text(long address, int width)
{
    struct line_codes c;
    int code;

    inverse = 0;
    codes_first(&c, address);
    while ((code = codes_next(&c)) >= 0)
        showchar(code, width);
}
