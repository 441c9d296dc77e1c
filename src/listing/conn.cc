#include "conn.h"

#include "../base/flags.h"
#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "layout.h"
#include "textlist.h"
#include "vocab.h"

static void header(address32 address, int room)
{
    out_fmt("\n%04lx: Connections from %3d:", (unsigned long)address, room);
    if (verbose) {
        out_str(" ;");
        show_room(room, EXIT_COMMENT_COLUMN);
    }
    out_char('\n');
}

static void exit_line(int word, int destination)
{
    out_spaces(EXIT_INDENT);
    show_word(word);
    out_fmt(" to %3d", destination);
    if (verbose) {
        out_spaces(EXIT_COMMENT_COLUMN - EXIT_LINE);
        out_char(';');
        show_room(destination, EXIT_COMMENT_COLUMN);
    }
    out_char('\n');
}

void dump_conn(void)
{
    for (unsigned long i = 1; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        exits_first(&c, (int)i);
        header(c.address, (int)i);
        while (exits_next(&c, &e))
            exit_line(e.word, e.to);
    }
    out_char('\n');
}
