#include "objlist.h"

#include "../base/flags.h"
#include "../base/output.h"
#include "../game/field.h"
#include "../game/objects.h"
#include "../zx81/basic.h"
#include "layout.h"
#include "textlist.h"
#include "vocab.h"
#include "../game/txtbuf.h"

void show_obj(int n)
{
    const char *text = object_text(n);   // fails without a 2-D O$
    if (text)
        out_text(text);   // a comment on no object stays empty
}

void dump_objects(void)
{
    struct obj_cursor c;
    struct object o;
    objects_first(&c);
    while (objects_next(&c, &o)) {
        out_fmt("\n%04lx: Object %d\n", (unsigned long)o.address, o.n);
        out_spaces(TEXT_INDENT);
        out_fmt("%s\n", txtbuf);
    }
    out_char('\n');
}

void dump_objpos(void)
{
    struct obj_cursor c;
    struct position p;
    objects_first(&c);
    while (positions_next(&c, &p)) {
        out_fmt("\n%04x: Object %3d is initially ", (unsigned)p.address, p.n);
        if (p.room == NOT_CREATED)
            out_str("not created.");
        else
            out_fmt("in room %3d.", p.room);
        if (!verbose)
            continue;
        continuation(COMMENT_COLUMN);
        show_obj(p.n);
        if (p.room != NOT_CREATED) {
            continuation(COMMENT_COLUMN);
            show_room(p.room, COMMENT_COLUMN);
        }
    }
}

void dump_objword(void)
{
    struct obj_cursor c;
    struct object_word w;
    object_words_first(&c);
    while (object_words_next(&c, &w)) {
        out_fmt("\n%04lx: Object %3d name ", (unsigned long)w.address, w.n);
        show_word(w.word);
        if (verbose) {
            out_str(" ;");
            show_obj(w.n);
        }
    }
}
