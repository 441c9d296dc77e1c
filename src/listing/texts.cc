#include "texts.h"

#include "../zx81/basic.h"
#include "../zx81/charset.h"
#include "../zx81/output.h"
#include "../zx81/snap.h"
#include "analyse.h"

#define ITEM_LINES 9   // lines base + 10n + 0..8; the ninth number is no one's
#define SECTION_WIDTH 6

// A line holding only RETURN: no part of a text.
static int return_only(long line)
{
    return peek16(line + 2) == 2 && peek8(line + 4) == TK_RETURN;
}

static void show_item(figure base, int n, int width)
{
    int written = 0;
    for (int k = 0; k < ITEM_LINES; k++) {
        long line = find_basic(FIG(base + 10u * (unsigned)n + (unsigned)k));
        if (!line || return_only(line))
            continue;
        if (written)
            continuation(width);
        listline(line, width);
        written = 1;
    }
}

void show_room(int n, int width)
{
    show_item(room_base, n, width);
}

void show_msg(int n, int width)
{
    show_item(msgs_base, n, width);
}

static void dump_items(figure base, figure count, const char *what)
{
    for (unsigned long i = 1; i <= count; i++) {
        long line = find_basic(FIG(base + 10 * i));
        if (!line)
            continue;   // no first line: left out
        out_fmt("\n%04x: %s %d\n      ", (unsigned)line, what, (int)i);
        show_item(base, (int)i, SECTION_WIDTH);
    }
    out_char('\n');
}

void dump_rooms(void)
{
    dump_items(room_base, room_count, "Location");
}

void dump_msgs(void)
{
    dump_items(msgs_base, msgs_count, "Message");
}

void dump_sysmsgs(void)
{
    long p = PROG_START;
    while (p + 3 <= SNAP_END) {   // the line's head lies in the image
        unsigned long n = (unsigned long)peek16be(p);
        if (n > LAST_LINE || n >= room_base || n >= msgs_base)
            break;
        if (peek8(p + 4) == TK_PRINT) {
            out_fmt("\n%04x: System message\n      ", (unsigned)p);
            listline(p, SECTION_WIDTH);
        }
        p += 4 + peek16(p + 2);
    }
    out_char('\n');
}
