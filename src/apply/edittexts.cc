// The lines of an edited export's texts: a location's or message's lines
// under its number, and a system message's line.
#include "editread.h"

#include "../zx81/basic.h"

// Reads texts line by line, making one piece for each line. read_block numbers a block's lines
// from 1 in sub and, once its object has closed, passes its first piece and its number to
// file_block. A system message has no block around it: its caller uses read_line directly with sub
// 0.
struct piece *read_line(int part, int index, int sub, int kind)
{
    struct piece *p = new_piece(part, index);
    unsigned long seen = 0;
    const char *m;
    p->number = -1;
    p->sub = sub;
    doc_object_begin(kind, "a line, an object");
    while ((m = doc_member(IN_LINE, &seen)) != 0) {
        if (m[0] == 'n') {
            p->number = (int32_t)doc_whole(0, LAST_LINE, "a line number from 0 to 9999");
            p->given |= GIVEN_NUMBER;
        } else {
            text_of(p, "a line's text, a string");
        }
    }
    doc_path_pop();
    if (!(p->given & GIVEN_NUMBER) || p->text == NO_TEXT)
        doc_bad_member("a line needs its number and its text");
    return p;
}

void read_block(int part, int index, int kind)
{
    // No number below 0 is accepted, so -1 means not given.
    long first = piece_count, number = -1, k = 0;
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "a location or message, an object");
    while ((m = doc_member(IN_TEXT, &seen)) != 0) {
        if (m[0] == 'n') {
            number = doc_whole(0, WHOLE_MOST, part == PART_LOCATIONS ? "a location's number"
                                                                     : "a message's number");
            continue;
        }
        doc_array_begin("its lines, an array");
        // The block's own kind has been checked by now, so the variable is reused for its lines.
        for (int sub = 1; doc_element(&kind, &k); sub++)
            read_line(part, index, sub, kind);
    }
    doc_path_pop();
    if (number < 0)
        doc_bad_member(part == PART_LOCATIONS ? "a location needs its number"
                                              : "a message needs its number");
    // The number may follow the lines, so filing waits until here; without lines, first equals
    // piece_count.
    file_block(first, number);
}
