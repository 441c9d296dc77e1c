// The connections of an edited export, M$: a location's exits, as rows of
// pairs or as a destination for each direction.
#include "editread.h"

#include "../game/analyse.h"

// An exit's word: { "number": n }.
static void exit_word(struct given_item *it)
{
    it->value[0] = read_word_number(doc_next());
    it->given |= GIVEN_WORD;
}

// An exit { "word": { "number": w }, "to": d }: in the rows layout an item
// of the row; in the directions layout the destination of direction w.
static void exit_of(struct piece *p, long index, int kind)
{
    struct given_item *it = new_item(p, 0, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "an exit, an object");
    while ((m = doc_member(IN_EXIT, &seen)) != 0) {
        if (m[0] == 't') {
            it->value[1] = (int32_t)(exit_rows()
                ? doc_whole(FIELD_LEAST, FIELD_MOST, "a destination that fits two "
                                                     "characters, from -9 to 99")
                : doc_whole(WHOLE_LEAST, WHOLE_MOST, "a destination, a whole number"));
            it->given |= GIVEN_NUMBER;
        } else {
            exit_word(it);
        }
    }
    doc_path_pop();
    if (it->given != (GIVEN_WORD | GIVEN_NUMBER))
        doc_bad_member("an exit needs its word and its destination (to)");
    if (exit_rows())
        return;
    if (it->value[0] < 1 || it->value[0] > DIRECTIONS)
        doc_bad_member("an exit's word number is its direction, from 1 to 4");
    if (p->to[it->value[0] - 1])
        doc_bad_member("a second exit in one direction");
    p->to[it->value[0] - 1] = it->value[1];
}

void read_connection(int index, int kind)
{
    struct piece *p = new_piece(PART_CONNECTIONS, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "a connection, an object");
    while ((m = doc_member(IN_CONNECTION, &seen)) != 0) {
        long k = 0;
        if (m[0] == 't') {
            if (!exit_rows())
                doc_bad_member("in the directions layout a location's exits have no text");
            text_of(p, "a row's text, a string");
            continue;
        }
        doc_array_begin("its exits, an array");
        while (doc_element(&kind, &k))
            exit_of(p, k - 1, kind);
        p->given |= GIVEN_EXITS;
    }
    doc_path_pop();
}
