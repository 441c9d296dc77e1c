#include "witness.h"

#include "../zx81/basic.h"
#include "../zx81/charset.h"
#include "../zx81/snap.h"
#include "note.h"

#define D_FILE 16396L
#define VARS 16400L
#define E_LINE 16404L
#define DISPLAY_LINES 25     // the top NEWLINE and one ending each of 24 lines
#define DISPLAY_WIDTH 32
#define END_MARKER 128

// Where the chain of BASIC lines from 16509 stops: at D_FILE when whole.
static long lines_end(long d_file)
{
    long a = PROG_START;
    while (a < d_file && a <= SNAP_END) {
        if (peek16be(a) > LAST_LINE)
            break;
        long next = line_end(a);
        if (peek8(next - 1) != NEWLINE)
            break;
        a = next;
    }
    return a;
}

// Whether d_file..vars-1 holds 25 NEWLINEs, the first at d_file and the
// last at vars - 1, with at most 32 characters between two of them.
static int display_sound(long d_file, long vars, unsigned long length)
{
    if ((unsigned long)(vars - VERSN) > length || peek8(d_file) != NEWLINE
        || peek8(vars - 1) != NEWLINE)
        return 0;
    int newlines = 0, width = 0;
    for (long a = d_file; a < vars; a++) {
        if (peek8(a) != NEWLINE) {
            if (++width > DISPLAY_WIDTH)
                return 0;
            continue;
        }
        newlines++;
        width = 0;
    }
    return newlines == DISPLAY_LINES;
}

unsigned witness(unsigned long length)
{
    long d_file = peek16(D_FILE), vars = peek16(VARS), e_line = peek16(E_LINE);
    unsigned odd = 0;
    if (!(PROG_START <= d_file && d_file < vars && vars < e_line))
        odd |= ODD_ORDER;
    if (lines_end(d_file) != d_file)
        odd |= ODD_LINES;
    if (d_file < vars && !display_sound(d_file, vars, length))
        odd |= ODD_DISPLAY;
    if (peek8(e_line - 1) != END_MARKER)
        odd |= ODD_END;
    return odd;
}

static void join(char *into, unsigned size, int *first)
{
    if (!*first)
        add_note(into, size, "; ");
    *first = 0;
}

void describe_odd(unsigned odd, char *into, unsigned size)
{
    long d_file = peek16(D_FILE), vars = peek16(VARS), e_line = peek16(E_LINE);
    int first = 1;
    if (odd & ODD_ORDER) {
        join(into, size, &first);
        add_note(into, size, "the system variables are out of order: D_FILE %lu, VARS %lu, "
                 "E_LINE %lu", (unsigned long)d_file, (unsigned long)vars,
                 (unsigned long)e_line);
    }
    if (odd & ODD_LINES) {
        join(into, size, &first);
        add_note(into, size, "the BASIC lines end at %lu, not at D_FILE %lu",
                 (unsigned long)lines_end(d_file), (unsigned long)d_file);
    }
    if (odd & ODD_DISPLAY) {
        join(into, size, &first);
        add_note(into, size, "the display file from %lu to %lu is not 25 lines ended "
                 "by NEWLINE", (unsigned long)d_file, (unsigned long)(vars - 1));
    }
    if (odd & ODD_END) {
        join(into, size, &first);
        add_note(into, size, "the byte before E_LINE is %u, not the end marker 128",
                 (unsigned)peek8(e_line - 1));
    }
}
