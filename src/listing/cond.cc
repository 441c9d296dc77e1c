#include "cond.h"

#include <string.h>

#include "../cli/options.h"
#include "../zx81/output.h"
#include "../zx81/vars.h"
#include "field.h"
#include "objects.h"
#include "texts.h"
#include "vocab.h"

#define COMMENT_COLUMN 44
#define ITEM_INDENT 20

// What a verbose comment names.
enum { NOTHING, ROOM, OBJECT, MESSAGE, TWO_OBJECTS };

// One item of a row: what to write for it.
struct item {
    const char *format;   // with n (and m)
    int width;            // characters of the row it takes
    int names;            // what its comment shows
};

static struct item condition(int code)
{
    switch (code) {
    case 'A': return { "AT      %3d", 3, ROOM };
    case 'B': return { "PRESENT %3d", 3, OBJECT };
    case 'C': return { "ABSENT  %3d", 3, OBJECT };
    case 'D': return { "CARRIED %3d", 3, OBJECT };
    case 'E': return { "NOTZERO %3d", 3, NOTHING };
    case 'F': return { "ZERO    %3d", 3, NOTHING };
    case 'G': return { "TIMEOUT %3d", 3, NOTHING };
    case 'H': return { "CHANCE  %3d", 3, NOTHING };
    default: return { 0, 1, NOTHING };
    }
}

static struct item action(int code, int n)
{
    switch (code) {
    case 'A': return { "INVEN", 1, NOTHING };
    case 'B': return { "GET     %3d", 3, OBJECT };
    case 'C': return { "DROP    %3d", 3, OBJECT };
    case 'D': return { "MESSAGE %3d", 3, MESSAGE };
    case 'E': return { "SET     %3d", 3, NOTHING };
    case 'F': return { "CLEAR   %3d", 3, NOTHING };
    case 'G': return { "LET     %3d  %3d", 5, NOTHING };
    case 'H': return { "SWAP    %3d  %3d", 3, TWO_OBJECTS };
    case 'I': return { "CREATE  %3d", 3, OBJECT };
    case 'J': return { "DESTROY %3d", 3, OBJECT };
    case 'K': return { "GOTO    %3d", 3, ROOM };
    case 'L': return { "OKAY", 1, NOTHING };
    case 'M': return { "DONE", 1, NOTHING };
    case 'N': return { "NEWTEXT", 1, NOTHING };
    case 'O': return { "DESC", 1, NOTHING };
    case 'P': return { "QUIT", 1, NOTHING };
    case 'Q': return { "EXIT", 1, NOTHING };
    case 'R': return { "SWAP    %3d  %3d", 3, TWO_OBJECTS };
    case 'S':
        if (n == 70) return { "AUTOG", 3, NOTHING };
        if (n == 71) return { "AUTOD", 3, NOTHING };
        if (n == 72) return { "SCORE", 3, NOTHING };
        return { "?S%02d", 3, NOTHING };
    case 'T': return { "DEC     %3d", 3, NOTHING };
    default: return { 0, 1, NOTHING };
    }
}

static void comment(int names, int n, int m)
{
    if (!verbose || names == NOTHING) {
        out_char('\n');
        return;
    }
    if (names == TWO_OBJECTS) {
        out_spaces(8);   // the second operand ends at 36
        out_char(';');
        show_obj(n);
        out_char('\n');
        out_spaces(COMMENT_COLUMN);
        out_char(';');
        show_obj(m);
        out_char('\n');
        return;
    }
    out_spaces(13);   // the operand ends at 31
    out_char(';');
    if (names == ROOM)
        show_room(n, COMMENT_COLUMN);
    else if (names == OBJECT)
        show_obj(n);
    else
        show_msg(n, COMMENT_COLUMN);
    out_char('\n');
}

// Writes the items of one list from position *pos of the row; returns 0 when
// an item reached past the row's end, which ends both lists.
static int items(const char *row, int len, int *pos, int actions)
{
    while (*pos < len && row[*pos] != '.' && row[*pos] != ' ') {
        int code = (unsigned char)row[*pos];
        int n = read_field_in(row, len, *pos + 1, 2);
        struct item it = actions ? action(code, n) : condition(code);
        int m = code == 'H' ? n + 1 : code == 'R' ? n - 1
                : read_field_in(row, len, *pos + 3, 2);

        out_spaces(ITEM_INDENT);
        if (it.format)
            out_fmt(it.format, n, m);
        else
            out_fmt("??%c", code);
        comment(it.names, n, m);
        *pos += it.width;
        if (*pos > len)
            return 0;   // the row ended inside the item
    }
    return 1;
}

static void word_column(int n)
{
    if (n)
        show_word(n);
    else
        out_str("_   ");
}

void condtable(int table)
{
    unsigned rows = get_rows2(table);
    long row;

    for (unsigned long r = 1; r <= rows; r++) {
        int pos = 0, len;
        get_string2(table, (int)r, txtbuf, &row);
        len = (int)strlen(txtbuf);
        out_fmt("%04x: ", (unsigned)row);
        if (table == 'A') {
            word_column(read_field(txtbuf, 0, 2));
            out_char(' ');
            word_column(read_field(txtbuf, 2, 2));
            pos = len < 4 ? len : 4;
        } else {
            out_str("_    _   ");
        }
        out_str("  Conditions:\n");
        int whole = items(txtbuf, len, &pos, 0);
        out_str("                 Actions:\n");
        if (!whole)
            continue;
        if (txtbuf[pos] == '.')
            pos++;
        items(txtbuf, len, &pos, 1);
    }
    out_char('\n');
}

void dump_cond(void)
{
    long row;
    get_string2('A', 1, txtbuf, &row);
    out_fmt("%04x: Response [Event] table\n", (unsigned)row);
    condtable('A');
    get_string2('C', 1, txtbuf, &row);
    out_fmt("%04x: Process [Status] table\n", (unsigned)row);
    condtable('C');
}
