// An edited export read member by member: the tokens as the members
// want them, and the path of what is being read, which every message
// about the document names.
#include "editread.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../game/analyse.h"
#include "format.h"
#include "places.h"

#define PATH_DEPTH 8           // members and elements open at once, at most

struct jin doc_reader;
const char *doc_name;

// {======== Where the reading is, for messages

static struct {
    const char *key;   // a member's name, or 0 for an element
    long index;        // an element's, from 0
} path[PATH_DEPTH];
static int path_depth;

// The path of what is being read, with `last` (a member's name) after it.
static const char *path_text(const char *last)
{
    static char place[PLACE_SIZE];
    place[0] = 0;
    for (int i = 0; i < path_depth; i++) {
        if (path[i].key)   // an object's member; "" before its first
            text_add(place, PLACE_SIZE, place[0] && path[i].key[0] ? ".%s" : "%s",
                     path[i].key);
        else
            text_add(place, PLACE_SIZE, "[%ld]", path[i].index);
    }
    if (last)
        text_add(place, PLACE_SIZE, place[0] ? ".%s" : "%s", last);
    return place;
}

void doc_path_push(const char *key, long index)
{
    if (path_depth < PATH_DEPTH) {
        path[path_depth].key = key;
        path[path_depth].index = index;
    }
    path_depth++;
}

void doc_path_pop(void)
{
    path_depth--;
}

// The element being read is the next one of its array.
static void path_step(long index)
{
    if (path_depth <= PATH_DEPTH)
        path[path_depth - 1].index = index;
}

void doc_bad(const char *what)
{
    fail("%s: line %d, column %d: %s\n", doc_name, (int)jin_line(&doc_reader),
         (int)jin_column(&doc_reader), what);
}

void doc_bad_member(const char *what)
{
    fail("%s: line %d, column %d: %s: %s\n", doc_name, (int)jin_line(&doc_reader),
         (int)jin_column(&doc_reader), path_text(0), what);
}

void doc_bad_expected(const char *what, const char *seen)
{
    static char message[PLACE_SIZE];
    text_fmt(message, PLACE_SIZE, "expected %s, found %s", what, seen);
    doc_bad_member(message);
}

// }========

// {======== Tokens

const char *doc_found(int kind)
{
    switch (kind) {
    case JIN_OBJECT: return "an object";
    case JIN_ARRAY: return "an array";
    case JIN_STRING: return "a string";
    case JIN_NUMBER: return "a number";
    case JIN_TRUE:
    case JIN_FALSE: return "true or false";
    default: return "null";
    }
}

const char *doc_member(int in, unsigned long *seen)
{
    for (;;) {
        int kind = doc_next();
        int m;
        unsigned long bit;
        if (path_depth <= PATH_DEPTH)
            path[path_depth - 1].key = "";
        if (kind == JIN_END_OBJECT)
            return 0;
        m = member_of(in, doc_reader.text, doc_reader.len);
        if (m == NO_MEMBER) {
            static char key[PLACE_SIZE];
            text_fmt(key, PLACE_SIZE, "%s", doc_reader.text);   // a key of a NUL or more is cut there
            fail("%s: line %d, column %d: %s: no such member\n", doc_name,
                 (int)jin_line(&doc_reader), (int)jin_column(&doc_reader), path_text(key));
        }
        if (path_depth <= PATH_DEPTH)
            path[path_depth - 1].key = member_name(m);
        bit = 1UL << ((unsigned long)m % 32);   // a kind's members are consecutive
        if (*seen & bit)
            doc_bad_member("a member given twice");
        *seen |= bit;
        if (!member_is_derived(m))
            return member_name(m);
        jin_pass(&doc_reader);
    }
}

void doc_object_begin(int kind, const char *what)
{
    doc_want(kind, JIN_OBJECT, what);
    doc_path_push("", 0);
}

int doc_element(int *kind, long *index)
{
    *kind = doc_next();
    if (*kind == JIN_END_ARRAY) {
        doc_path_pop();
        return 0;
    }
    path_step((*index)++);
    return 1;
}

void doc_array_begin(const char *what)
{
    doc_want(doc_next(), JIN_ARRAY, what);
    doc_path_push(0, 0);
}

// Whether the number just read is written as a whole number: no point, no
// exponent.  Its value is doc_reader.number when it fits a long.
static int written_whole(void)
{
    const char *t = doc_reader.text;
    for (unsigned long i = 0; i < doc_reader.len; i++)
        if (t[i] == '.' || t[i] == 'e' || t[i] == 'E')
            return 0;
    return 1;
}

long doc_whole(long least, long most, const char *what)
{
    int kind = doc_next();
    if (kind == JIN_NUMBER && written_whole() && doc_reader.whole
        && doc_reader.number >= least && doc_reader.number <= most)
        return doc_reader.number;
    doc_bad_expected(what, kind == JIN_NUMBER ? doc_reader.text : doc_found(kind));
}

int doc_is_figure(unsigned long v, const char *what)
{
    char digits[DIGITS_SIZE];
    int kind = doc_next();
    if (kind != JIN_NUMBER || !written_whole())
        doc_bad_expected(what, kind == JIN_NUMBER ? doc_reader.text : doc_found(kind));
    text_fmt(digits, sizeof digits, "%lu", v);
    return doc_is(digits);
}

// }========

void doc_open(FILE *f, const char *name)
{
    doc_name = name;
    path_depth = 0;
    jin_open(&doc_reader, f);
}
