#include "basic.h"

#include "charset.h"
#include "output.h"
#include "snap.h"

#define COMMENT_WIDTH 6   // above this, continuation lines carry ";"

long find_basic(unsigned long number)
{
    long a = PROG_START;
    while (a + 3 <= SNAP_END) {   // all four head bytes in the image
        unsigned n = (unsigned)peek16be(a);
        if (n > LAST_LINE)        // display file: program ended
            break;
        if (n == number)
            return a;
        a += 4 + peek16(a + 2);
    }
    return 0;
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
