#include "basiclist.h"

#include "../base/fail.h"
#include "../base/output.h"
#include "../zx81/basic.h"

#define LINE_INDENT 6   // "%04x: ": a NEWLINE code in a line goes on under its number

static void damaged(const struct dfile_cursor *c)
{
    unsigned a = (unsigned)c->lines.at;
    int number = peek16be(c->lines.at);
    switch (c->damage) {
    case PROG_DAMAGE_BOUNDS:
        fail("D_FILE (%04x) lies below the program (%04x)\n",
             (unsigned)c->d_file, (unsigned)PROG_START);
    case PROG_DAMAGE_HEAD:
        fail("Damaged line at %04x: its head runs past D_FILE (%04x)\n", a,
             (unsigned)c->d_file);
    case PROG_DAMAGE_NUMBER:
        fail("Damaged line at %04x: line number %d is above 9999\n", a, number);
    case PROG_DAMAGE_EMPTY:
        fail("Damaged line at %04x: line %d has length 0\n", a, number);
    default:
        fail("Damaged line at %04x: line %d runs past D_FILE (%04x)\n", a,
             number, (unsigned)c->d_file);
    }
}

void export_basic(void)
{
    struct dfile_cursor c;
    long line;
    dfile_first(&c);
    while ((line = dfile_next(&c)) != 0) {
        out_fmt("%04x: %04d", (unsigned)line, peek16be(line));
        line_text(line, LINE_INDENT);
        out_char('\n');
    }
    if (c.damage)
        damaged(&c);
}
