#include "conn.h"

#include <string.h>

#include "../cli/options.h"
#include "../zx81/output.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"
#include "texts.h"
#include "vocab.h"

#define COMMENT_WIDTH 28
#define ROW_LAYOUT 2      // M$(rooms, exits): word and destination pairs
#define DIRECTIONS 4      // M$(rooms, 4, n): one destination per direction

static void header(long address, int room)
{
    out_fmt("\n%04x: Connections from %3d:", (unsigned)address, room);
    if (verbose) {
        out_str(" ;");
        show_room(room, COMMENT_WIDTH);
    }
    out_char('\n');
}

static void exit_line(int word, int destination)
{
    out_spaces(6);
    show_word(word);
    out_fmt(" to %3d", destination);
    if (verbose) {
        out_spaces(11);
        out_char(';');
        show_room(destination, COMMENT_WIDTH);
    }
    out_char('\n');
}

static void row_exits(int room)
{
    long row;
    int len;
    get_string2('M', room, txtbuf, &row);
    header(row, room);
    len = (int)strlen(txtbuf);
    for (int k = 0; k < len; k += 4) {
        if ((txtbuf[k] == '0' && txtbuf[k + 1] == '0') || txtbuf[k] == ' ')
            break;   // "00" or the spaces after the last pair
        exit_line(read_field_in(txtbuf, len, k, 2),
                  read_field_in(txtbuf, len, k + 2, 2));
    }
}

static void element_exits(int room)
{
    long element;
    get_string3('M', room, 1, txtbuf, &element);
    header(element, room);
    for (int j = 1; j <= DIRECTIONS; j++) {
        int destination;
        get_string3('M', room, j, txtbuf, &element);
        destination = read_field(txtbuf, 0, -1);
        if (destination != 0)
            exit_line(j, destination);
    }
}

void dump_conn(void)
{
    for (unsigned long i = 1; i <= room_count; i++) {
        if (conn_format == ROW_LAYOUT)
            row_exits((int)i);
        else
            element_exits((int)i);
    }
    out_char('\n');
}
