#include "basic.h"

#include <string.h>

#include "charset.h"
#include "output.h"
#include "snap.h"

#define COMMENT_WIDTH 6   // above this, continuation lines carry ";"

// Address of the first line of each number, 0 for none: one walk over the
// program, made for the image of `indexed`.
static unsigned short first_line[LAST_LINE + 1];
static unsigned indexed;
static int have_index;

static void index_lines(void)
{
    long a = PROG_START;
    memset(first_line, 0, sizeof first_line);
    while (a + 3 <= SNAP_END) {   // all four head bytes in the image
        unsigned n = (unsigned)peek16be(a);
        if (n > LAST_LINE)        // display file: program ended
            break;
        if (!first_line[n])
            first_line[n] = (unsigned short)a;
        a += 4 + peek16(a + 2);
    }
    indexed = snap_version;
    have_index = 1;
}

long find_basic(unsigned long number)
{
    if (number > LAST_LINE)   // such a number ends the program
        return 0;
    if (!have_index || indexed != snap_version)
        index_lines();
    return first_line[number];
}

void continuation(int width)
{
    out_char('\n');
    out_spaces(width);
    if (width > COMMENT_WIDTH)
        out_char(';');
}

void listline(long address, int width)
{
    long len = peek16(address + 2);
    long end = address + 4 + (len > 1 ? len - 1 : 0);   // the NEWLINE
    int quote = 0, at = 0, cont = 0;

    out_fmt("%04d", peek16be(address));
    inverse = 0;
    if (end > SNAP_END + 1)
        end = SNAP_END + 1;   // no code past the image
    for (long a = address + 4; a < end; a++) {
        int code = peek8(a);
        if (code == NUMBER_MARK) {   // and the five bytes of its value
            a += 5;
            continue;
        }
        showchar(code, width);
        if (code == CH_QUOTE) {
            quote = !quote;
            at = 0;
        }
        if (code == TK_AT)
            at = 1;
        if ((code == CH_SEMICOLON || code == CH_COMMA) && !at && !quote
            && !cont) {
            continuation(width);
            cont = 1;
        } else {
            cont = 0;
        }
    }
}
