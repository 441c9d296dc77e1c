#include "objects.h"

#include "../cli/options.h"
#include "../zx81/basic.h"
#include "../zx81/output.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"
#include "texts.h"
#include "vocab.h"

#define COMMENT_COLUMN 44

static char object[DECODE_SIZE];

void show_obj(int n)
{
    long row;
    if (find_string2('O', n, object, &row))   // fails without a 2-D O$
        out_text(object);   // a comment on no object stays empty
}

void dump_objects(void)
{
    long row;
    for (unsigned long i = 1; i <= obj_count; i++) {
        get_string2('O', (int)i, txtbuf, &row);
        out_fmt("\n%04x: Object %d\n      %s\n", (unsigned)row, (int)i,
                txtbuf);
    }
    out_char('\n');
}

void dump_objpos(void)
{
    long element;
    for (unsigned long i = 1; i <= obj_count; i++) {
        int room = to_int(get_float1('Q', (int)i, &element));
        out_fmt("\n%04x: Object %3d is initially ", (unsigned)element, (int)i);
        if (room == 0)
            out_str("not created.");
        else
            out_fmt("in room %3d.", room);
        if (verbose) {
            continuation(COMMENT_COLUMN);
            show_obj((int)i);
            if (room != 0) {
                continuation(COMMENT_COLUMN);
                show_room(room, COMMENT_COLUMN);
            }
        }
    }
}

void dump_objword(void)
{
    unsigned rows = 0;
    long row;
    if (get_array_dimensions('T', &rows) <= 0)
        return;   // no T$, or a plain string
    for (unsigned long i = 1; i <= rows; i++) {
        int word, obj;
        get_string2('T', (int)i, txtbuf, &row);
        word = read_field(txtbuf, 0, 2);
        obj = read_field(txtbuf, 2, 2);
        out_fmt("\n%04x: Object %3d name ", (unsigned)row, obj);
        show_word(word);
        if (verbose) {
            out_str(" ;");
            show_obj(obj);
        }
    }
}
