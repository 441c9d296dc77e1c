#include "edits.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../game/analyse.h"
#include "../game/codes.h"
#include "../game/words.h"
#include "../zx81/basic.h"
#include "format.h"
#include "places.h"
#include "jsonin.h"

#define FORMAT 1               // the export's format that this reads
#define MAX_PIECES 131072      // rows, entries and lines: more than fit 48 KB
#define MAX_ITEMS 131072       // conditions, actions and exits: as many
#define TEXT_STORE 1048576     // their texts, as the document holds them
#define PATH_DEPTH 8           // members and elements open at once, at most
#define FIELD_LEAST -9         // the least a field of two characters holds
#define FIELD_MOST 99          // and the most
#define WHOLE_LEAST (-2147483647L - 1)   // a piece's numbers are 32 bits
#define WHOLE_MOST 2147483647L

struct edits edits;

static struct jin reader;   // the document, read token by token
static const char *doc;     // its name
static struct piece pieces[MAX_PIECES];
static long piece_count;
static struct given_item given_items[MAX_ITEMS];
static long item_count;
static char texts[TEXT_STORE];
static unsigned long text_used;
static long line_piece[LAST_LINE + 1];   // the piece of each line, or -1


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

static void path_push(const char *key, long index)
{
    if (path_depth < PATH_DEPTH) {
        path[path_depth].key = key;
        path[path_depth].index = index;
    }
    path_depth++;
}

static void path_pop(void)
{
    path_depth--;
}

// The element being read is the next one of its array.
static void path_step(long index)
{
    if (path_depth <= PATH_DEPTH)
        path[path_depth - 1].index = index;
}

// A fault of the document where its last token began.
[[noreturn]] static void bad(const char *what)
{
    fail("%s: line %d, column %d: %s\n", doc, (int)jin_line(&reader),
         (int)jin_column(&reader), what);
}

// A fault of the member being read, named by its path.
[[noreturn]] static void bad_member(const char *what)
{
    fail("%s: line %d, column %d: %s: %s\n", doc, (int)jin_line(&reader),
         (int)jin_column(&reader), path_text(0), what);
}

// "expected WHAT, found SEEN" of the member being read, cut as a place is.
[[noreturn]] static void bad_expected(const char *what, const char *seen)
{
    static char message[PLACE_SIZE];
    text_fmt(message, PLACE_SIZE, "expected %s, found %s", what, seen);
    bad_member(message);
}

// }========

// {======== Tokens

// The next token; a fault of the JSON leaves through reader.fault, which
// read_edits set.
static int next(void)
{
    return jin_read(&reader);
}

// The kind of value the last token began, as a message names it.
static const char *found(int kind)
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

// The value of the member being read must be of kind `wanted`.
static void want(int kind, int wanted, const char *what)
{
    if (kind != wanted)
        bad_expected(what, found(kind));
}

// Whether the key or string just read is `s`.
static int is(const char *s)
{
    return reader.len == strlen(s) && memcmp(reader.text, s, reader.len) == 0;
}

// The next member of the open object of kind `in` that is read, its name
// as the member table has it; 0 at the object's end.  A derived member is
// passed over; a member the format does not have, and one given twice, are
// refused.  `seen` keeps the members met in this object.
static const char *member(int in, unsigned long *seen)
{
    for (;;) {
        int kind = next();
        int m;
        unsigned long bit;
        if (path_depth <= PATH_DEPTH)
            path[path_depth - 1].key = "";
        if (kind == JIN_END_OBJECT)
            return 0;
        m = member_of(in, reader.text, reader.len);
        if (m == NO_MEMBER) {
            static char key[PLACE_SIZE];
            text_fmt(key, PLACE_SIZE, "%s", reader.text);   // a key of a NUL or more is cut there
            fail("%s: line %d, column %d: %s: no such member\n", doc,
                 (int)jin_line(&reader), (int)jin_column(&reader), path_text(key));
        }
        if (path_depth <= PATH_DEPTH)
            path[path_depth - 1].key = member_name(m);
        bit = 1UL << ((unsigned long)m % 32);   // a kind's members are consecutive
        if (*seen & bit)
            bad_member("a member given twice");
        *seen |= bit;
        if (!member_is_derived(m))
            return member_name(m);
        jin_pass(&reader);
    }
}

// Starts on an object's members, whose '{' `kind` has been read.
static void object_begin(int kind, const char *what)
{
    want(kind, JIN_OBJECT, what);
    path_push("", 0);
}

// The next element of the open array, its first token read into *kind;
// 0 at the array's end.
static int element(int *kind, long *index)
{
    *kind = next();
    if (*kind == JIN_END_ARRAY) {
        path_pop();
        return 0;
    }
    path_step((*index)++);
    return 1;
}

// Starts on an array's elements: its '[' is next.
static void array_begin(const char *what)
{
    want(next(), JIN_ARRAY, what);
    path_push(0, 0);
}

// Whether the number just read is written as a whole number: no point, no
// exponent.  Its value is reader.number when it fits a long.
static int written_whole(void)
{
    for (unsigned long i = 0; i < reader.len; i++)
        if (reader.text[i] == '.' || reader.text[i] == 'e' || reader.text[i] == 'E')
            return 0;
    return 1;
}

// A whole number from `least` to `most`; `what` names such a number, with
// its range, for the message.  The same in every build: past 32 bits
// nothing fits.
static long whole(long least, long most, const char *what)
{
    int kind = next();
    if (kind == JIN_NUMBER && written_whole() && reader.whole
        && reader.number >= least && reader.number <= most)
        return reader.number;
    bad_expected(what, kind == JIN_NUMBER ? reader.text : found(kind));
}

// Whether the next value is the whole number `v`, as the export writes a
// figure: compared as text, so that no build cuts it.
static int is_figure(unsigned long v, const char *what)
{
    char digits[DIGITS_SIZE];
    int kind = next();
    if (kind != JIN_NUMBER || !written_whole())
        bad_expected(what, kind == JIN_NUMBER ? reader.text : found(kind));
    text_fmt(digits, sizeof digits, "%lu", v);
    return is(digits);
}

// }========

// {======== The stores

// A string value into the text store, for piece `p`.
static void text_of(struct piece *p, const char *what)
{
    want(next(), JIN_STRING, what);
    if (reader.len > TEXT_STORE - text_used)
        bad("the document holds more text than a ZX81 program could");
    memcpy(texts + text_used, reader.text, reader.len);
    p->text = (int32_t)text_used;
    p->len = (uint32_t)reader.len;
    text_used += reader.len;
}

static struct piece *new_piece(int part, int index)
{
    struct piece *p;
    if (piece_count == MAX_PIECES)
        bad("the document holds more items than a ZX81 program could");
    p = &pieces[piece_count++];
    memset(p, 0, sizeof *p);
    p->text = NO_TEXT;
    p->again = -1;
    p->items = -1;
    p->part = (unsigned char)part;
    p->index = index;
    edits.count[part]++;
    return p;
}

static struct given_item *new_item(struct piece *p, int list, long index)
{
    struct given_item *it;
    if (item_count == MAX_ITEMS)
        bad("the document holds more conditions, actions and exits than a ZX81 "
            "program could");
    if (p->items < 0)
        p->items = (int32_t)item_count;
    it = &given_items[item_count++];
    memset(it, 0, sizeof *it);
    it->letter = NO_CODE;
    it->values = -1;
    it->index = (int32_t)index + 1;
    it->list = (signed char)list;
    p->listed[list]++;
    return it;
}

// }========

// {======== Lines, locations and messages


// A line { "number": ..., "text": ... } of a text section, whose first
// token `kind` has been read.
static struct piece *line(int part, int index, int sub, int kind)
{
    struct piece *p = new_piece(part, index);
    unsigned long seen = 0;
    const char *m;
    p->number = -1;
    p->sub = sub;
    object_begin(kind, "a line, an object");
    while ((m = member(IN_LINE, &seen)) != 0) {
        if (m[0] == 'n') {
            p->number = (int32_t)whole(0, LAST_LINE, "a line number from 0 to 9999");
            p->given |= GIVEN_NUMBER;
        } else {
            text_of(p, "a line's text, a string");
        }
    }
    path_pop();
    if (!(p->given & GIVEN_NUMBER) || p->text == NO_TEXT)
        bad_member("a line needs its number and its text");
    return p;
}

// Files the line `p` by its number.  A location's line may be a message's
// too: the same line, given twice.  The system messages of one number are
// given to their lines in order.
static void file_line(struct piece *p)
{
    struct piece *first;
    if (line_piece[p->number] < 0) {
        line_piece[p->number] = (long)(p - pieces);
        return;
    }
    first = &pieces[line_piece[p->number]];
    if (p->part == PART_SYSTEM && first->part == PART_SYSTEM) {
        while (first->again >= 0)
            first = &pieces[first->again];
        first->again = (int32_t)(p - pieces);
        return;
    }
    if (first->len != p->len || memcmp(texts + first->text, texts + p->text, p->len) != 0) {
        char place[PLACE_SIZE];
        place[0] = 0;
        place_piece(place, first);
        fail("%s: line %d is given twice, with two texts (the other at %s)\n",
             edit_place(p->part, p, "number"), (int)p->number, place);
    }
}

// The lines of a location or message: { "number": ..., "lines": [...] },
// whose first token `kind` has been read.
static void block(int part, int index, int kind)
{
    long first = piece_count, number = -1, k = 0;
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "a location or message, an object");
    while ((m = member(IN_TEXT, &seen)) != 0) {
        if (m[0] == 'n') {
            number = whole(0, WHOLE_MOST, part == PART_LOCATIONS ? "a location's number"
                                                                 : "a message's number");
            continue;
        }
        array_begin("its lines, an array");
        for (int sub = 1; element(&kind, &k); sub++)
            line(part, index, sub, kind);
    }
    path_pop();
    if (number < 0)
        bad_member(part == PART_LOCATIONS ? "a location needs its number"
                                          : "a message needs its number");
    for (long i = first; i < piece_count; i++) {
        pieces[i].item = (int32_t)number;
        file_line(&pieces[i]);
    }
}

// }========

// {======== Rows and their members

// A word { "number": n }: its number, a field of two characters.
static int32_t word_number(int kind)
{
    unsigned long seen = 0;
    long n = 0;
    int given = 0;
    object_begin(kind, "a word, an object");
    while (member(IN_WORD, &seen)) {
        n = whole(FIELD_LEAST, FIELD_MOST, "a word number that fits two characters, "
                                           "from -9 to 99");
        given = 1;
    }
    path_pop();
    if (!given)
        bad_member("a word needs its number");
    return (int32_t)n;
}

// The "words" of a Response row: two of them.
static void row_words(struct piece *p)
{
    long k = 0;
    int kind;
    if (p->part != PART_RESPONSE)
        bad_member("the Process table's rows have no words");
    array_begin("its two words, an array");
    while (element(&kind, &k)) {
        if (k > 2)
            bad_member("a Response row has two words");
        p->pair[k - 1] = word_number(kind);
    }
    if (k != 2)
        bad_member("a Response row has two words");
    p->given |= GIVEN_WORDS;
}

// The code of an item, a character as decoded text, or NO_CODE.
static short code_letter(void)
{
    want(next(), JIN_STRING, "a code, a string of one character");
    if (reader.len == 1)
        return (unsigned char)reader.text[0];
    if (reader.len == 2 && memcmp(reader.text, POUND_UTF8, 2) == 0)
        return (unsigned char)POUND_BYTE;
    bad_member("a code is one character");
}

// The first code of `list` whose keyword the string just read names.
static const struct code *keyword_code(int list)
{
    for (const struct code *c = code_entries(list); c->letter; c++)
        if (c->keyword && is(c->keyword))
            return c;
    bad_member(list == CONDITIONS ? "no condition has this keyword"
                                  : "no action has this keyword");
}

static void operands(struct given_item *it)
{
    long k = 0;
    int kind;
    it->values = 0;
    array_begin("its operands, an array");
    while (element(&kind, &k)) {
        unsigned long seen = 0;
        object_begin(kind, "an operand, an object");
        if (k > 2)
            bad_member("an item has at most two operands");
        while (member(IN_OPERAND, &seen)) {
            it->value[k - 1] = (int32_t)whole(WHOLE_LEAST, WHOLE_MOST,
                                              "a value, a whole number");
            it->values = (signed char)k;
        }
        path_pop();
        if (it->values != k)
            bad_member("an operand needs its value");
    }
}

// A condition or action { "code": ..., "keyword": ..., "operands": [...] }.
static void item(struct piece *p, int list, long index, int kind)
{
    struct given_item *it = new_item(p, list, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, list == CONDITIONS ? "a condition, an object" : "an action, an object");
    while ((m = member(IN_ITEM, &seen)) != 0) {
        if (m[0] == 'c') {
            it->letter = code_letter();
        } else if (m[0] == 'k') {
            kind = next();
            if (kind == JIN_NULL) {
                it->keyword_given = KEYWORD_NULL;
                continue;
            }
            want(kind, JIN_STRING, "a keyword, a string or null");
            it->keyword = keyword_code(list);
            it->keyword_given = KEYWORD_NAMED;
        } else {
            operands(it);
        }
    }
    path_pop();
    if (it->letter == NO_CODE && it->keyword_given != KEYWORD_NAMED)
        bad_member("an item needs its code or its keyword");
}

// The conditions or actions of a row.
static void row_items(struct piece *p, int list)
{
    long k = 0;
    int kind;
    array_begin(list == CONDITIONS ? "its conditions, an array" : "its actions, an array");
    while (element(&kind, &k))
        item(p, list, k - 1, kind);
    p->given |= list == CONDITIONS ? GIVEN_CONDITIONS : GIVEN_ACTIONS;
}

static void row(int part, int index, int kind)
{
    struct piece *p = new_piece(part, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "a row, an object");
    while ((m = member(IN_ROW, &seen)) != 0) {
        if (m[0] == 't')
            text_of(p, "a row's text, a string");
        else if (m[0] == 'w')
            row_words(p);
        else
            row_items(p, m[0] == 'c' ? CONDITIONS : ACTIONS);
    }
    path_pop();
}

// A table: { "address": ..., "rows": [ ... ] }.
static void table(int part)
{
    unsigned long seen = 0;
    long k = 0;
    int kind;
    object_begin(next(), "a table, an object");
    while (member(IN_TABLE, &seen)) {
        array_begin("its rows, an array");
        while (element(&kind, &k))
            row(part, (int)k, kind);
    }
    path_pop();
}

// }========

// {======== Connections

// An exit's word: { "number": n }.
static void exit_word(struct given_item *it)
{
    it->value[0] = word_number(next());
    it->given |= GIVEN_WORD;
}

// An exit { "word": { "number": w }, "to": d }: in the rows layout an item
// of the row; in the directions layout the destination of direction w.
static void exit_of(struct piece *p, long index, int kind)
{
    struct given_item *it = new_item(p, 0, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "an exit, an object");
    while ((m = member(IN_EXIT, &seen)) != 0) {
        if (m[0] == 't') {
            it->value[1] = (int32_t)(exit_rows()
                ? whole(FIELD_LEAST, FIELD_MOST, "a destination that fits two "
                                                 "characters, from -9 to 99")
                : whole(WHOLE_LEAST, WHOLE_MOST, "a destination, a whole number"));
            it->given |= GIVEN_NUMBER;
        } else {
            exit_word(it);
        }
    }
    path_pop();
    if (it->given != (GIVEN_WORD | GIVEN_NUMBER))
        bad_member("an exit needs its word and its destination (to)");
    if (exit_rows())
        return;
    if (it->value[0] < 1 || it->value[0] > DIRECTIONS)
        bad_member("an exit's word number is its direction, from 1 to 4");
    if (p->to[it->value[0] - 1])
        bad_member("a second exit in one direction");
    p->to[it->value[0] - 1] = it->value[1];
}

static void connection(int index, int kind)
{
    struct piece *p = new_piece(PART_CONNECTIONS, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "a connection, an object");
    while ((m = member(IN_CONNECTION, &seen)) != 0) {
        long k = 0;
        if (m[0] == 't') {
            if (!exit_rows())
                bad_member("in the directions layout a location's exits have no text");
            text_of(p, "a row's text, a string");
            continue;
        }
        array_begin("its exits, an array");
        while (element(&kind, &k))
            exit_of(p, k - 1, kind);
        p->given |= GIVEN_EXITS;
    }
    path_pop();
}

// }========

// {======== The other sections

static void object(int index, int kind)
{
    struct piece *p = new_piece(PART_OBJECTS, index);
    unsigned long seen = 0;
    object_begin(kind, "an object");
    while (member(IN_OBJECT, &seen))
        text_of(p, "an object's text, a string");
    path_pop();
}

static void entry(int index, int kind)
{
    struct piece *p = new_piece(PART_VOCABULARY, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "an entry of the vocabulary, an object");
    while ((m = member(IN_ENTRY, &seen)) != 0) {
        if (m[0] == 'w') {
            text_of(p, "a word, a string");
            continue;
        }
        p->number = (int32_t)(packed_words()
            ? whole(0, WORD_MAX, "a word number from 0 to 255")
            : whole(FIELD_LEAST, FIELD_MOST, "a word number that fits two "
                                             "characters, from -9 to 99"));
        p->given |= GIVEN_NUMBER;
    }
    path_pop();
    if (!(p->given & GIVEN_NUMBER) || p->text == NO_TEXT)
        bad_member("an entry needs its number and its word");
}

static void start(int index, int kind)
{
    struct piece *p = new_piece(PART_STARTS, index);
    unsigned long seen = 0;
    object_begin(kind, "a start position, an object");
    while (member(IN_START, &seen)) {
        p->number = (int32_t)whole(WHOLE_LEAST, WHOLE_MOST, "a location, a whole "
                                   "number from -2147483648 to 2147483647");
        p->given |= GIVEN_NUMBER;
    }
    path_pop();
    if (!(p->given & GIVEN_NUMBER))
        bad_member("a start position needs its location");
}

static void object_word(int index, int kind)
{
    struct piece *p = new_piece(PART_OBJECT_WORDS, index);
    unsigned long seen = 0;
    const char *m;
    object_begin(kind, "an object word, an object");
    while ((m = member(IN_OBJECT_WORD, &seen)) != 0) {
        if (m[0] == 't') {
            text_of(p, "a row's text, a string");
        } else if (m[0] == 'w') {
            p->pair[0] = word_number(next());
            p->given |= GIVEN_WORD;
        } else {
            p->pair[1] = (int32_t)whole(FIELD_LEAST, FIELD_MOST, "an object number "
                                        "that fits two characters, from -9 to 99");
            p->given |= GIVEN_OBJECT;
        }
    }
    path_pop();
}

static void array_section(int part)
{
    long k = 0;
    int kind;
    array_begin("an array");
    while (element(&kind, &k)) {
        int index = (int)k;
        switch (part) {
        case PART_LOCATIONS:
        case PART_MESSAGES: block(part, index, kind); break;
        case PART_SYSTEM: file_line(line(part, index, 0, kind)); break;
        case PART_OBJECTS: object(index, kind); break;
        case PART_CONNECTIONS: connection(index, kind); break;
        case PART_VOCABULARY: entry(index, kind); break;
        case PART_STARTS: start(index, kind); break;
        default: object_word(index, kind); break;
        }
    }
}

// A layout of the game given by name must be the game's own.
static void layout(const char *own)
{
    want(next(), JIN_STRING, "a layout's name, a string");
    if (!is(own)) {
        static char message[PLACE_SIZE];
        text_fmt(message, PLACE_SIZE, "the game's layout is %s, and --apply keeps a "
                 "game's layouts", own);
        bad_member(message);
    }
}

static void game_figures(void)
{
    unsigned long seen = 0;
    const char *m;
    object_begin(next(), "the game's figures, an object");
    while ((m = member(IN_GAME, &seen)) != 0) {
        if (m[0] == 'c' && m[1] == 'a') {
            edits.carry = whole(WHOLE_LEAST, WHOLE_MOST, "a carrying capacity, a "
                                "whole number");
            edits.has_carry = 1;
        } else if (m[0] == 'm') {
            if (!is_figure(msgs_base, "a message base, a whole number")) {
                static char message[PLACE_SIZE];
                text_fmt(message, PLACE_SIZE, "the game's is %lu: --apply does not move "
                         "the messages, for the engine may reach their lines by number "
                         "elsewhere too", (unsigned long)msgs_base);
                bad_member(message);
            }
        } else if (m[0] == 'v') {
            layout(words_layout());
        } else {
            layout(exits_layout());
        }
    }
    path_pop();
}

static void section(int part)
{
    edits.present[part] = 1;
    edits.first[part] = piece_count;
    if (part == PART_RESPONSE || part == PART_PROCESS)
        table(part);
    else
        array_section(part);
}

static int part_named(const char *name)
{
    for (int part = 0; part < PARTS; part++)
        if (strlen(name) == strlen(edit_section(part))
            && memcmp(name, edit_section(part), strlen(name)) == 0)
            return part;
    return -1;
}

static void top_member(const char *m, int *format)
{
    int part = part_named(m);
    if (part >= 0) {
        section(part);
    } else if (m[0] == 'g') {
        game_figures();
    } else if (m[0] == 'f' && m[1] == 'o') {
        *format = (int)whole(FORMAT, FORMAT, "format 1, the one this program reads");
    } else {
        char message[FAIL_TEXT_SIZE];
        unsigned long n;
        want(next(), JIN_STRING, "the failure's message, a string");
        n = reader.len < sizeof message - 1 ? reader.len : sizeof message - 1;
        memcpy(message, reader.text, n);
        message[n] = 0;
        fail("%s\n", message);   // the export ended with it
    }
}

// }========

// The document's object and what follows it.
static void document(void)
{
    unsigned long seen = 0;
    const char *m;
    int format = 0;
    if (next() != JIN_OBJECT)
        bad("expected the document's object");
    path_push("", 0);
    while ((m = member(IN_DOCUMENT, &seen)) != 0)
        top_member(m, &format);
    path_pop();
    if (!format)
        bad("the document says no format");
    if (next() != JIN_END)
        bad("expected nothing after the document");
}

void read_edits(FILE *f, const char *name)
{
    doc = name;
    memset(&edits, 0, sizeof edits);
    piece_count = item_count = 0;
    text_used = 0;
    path_depth = 0;
    for (long n = 0; n <= LAST_LINE; n++)
        line_piece[n] = -1;
    jin_open(&reader, f);
    if (setjmp(reader.fault))   // a fault of the JSON, anywhere in the reading
        fail("%s: %s\n", doc, reader.message);
    document();
}

const struct piece *edit_piece(int part, long k)
{
    return &pieces[edits.first[part] + k];
}

const char *edit_text(const struct piece *p)
{
    return texts + p->text;
}

void edit_give_text(const struct piece *p, const char *text, unsigned long len)
{
    struct piece *q = &pieces[p - pieces];
    if (len > TEXT_STORE - text_used)
        fail("The document holds more text than a ZX81 program could\n");
    memcpy(texts + text_used, text, len);
    q->text = (int32_t)text_used;
    q->len = (uint32_t)len;
    text_used += len;
}

const struct given_item *edit_item(const struct piece *p, long k)
{
    return &given_items[p->items + k];
}

const struct piece *edit_line(long number)
{
    if (number < 0 || number > LAST_LINE || line_piece[number] < 0)
        return 0;
    return &pieces[line_piece[number]];
}

const struct piece *edit_line_again(const struct piece *p)
{
    return p->again < 0 ? 0 : &pieces[p->again];
}

