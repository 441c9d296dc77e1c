#include "textlist.h"

#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/textlines.h"
#include "../zx81/basic.h"
#include "layout.h"

static void show_item(figure base, int n, int width)
{
    struct text_cursor c;
    long line;
    int written = 0;
    text_first(&c, base, n);
    while ((line = text_next(&c)) != 0) {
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
    struct block_cursor c;
    long line;
    int n;
    blocks_first(&c, base, count);
    while ((line = blocks_next(&c, &n)) != 0) {
        out_fmt("\n%04x: %s %d\n", (unsigned)line, what, n);
        out_spaces(TEXT_INDENT);
        show_item(base, n, TEXT_INDENT);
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
    struct sysmsg_cursor c;
    long line;
    sysmsgs_first(&c);
    while ((line = sysmsgs_next(&c)) != 0) {
        out_fmt("\n%04x: System message\n", (unsigned)line);
        out_spaces(TEXT_INDENT);
        listline(line, TEXT_INDENT);
    }
    out_char('\n');
}
