#include "edits.h"

#include <string.h>

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../zx81/basic.h"
#include "jsonin.h"

#define FORMAT 1               // the export's format that this reads
#define MAX_PIECES 131072      // rows, entries and lines: more than fit 48 KB
#define TEXT_STORE 1048576     // their texts, as the document holds them
#define PLACE_SIZE 96          // "system_messages[123456].text" and the like

struct edits edits;

static struct jin reader;   // the document, read token by token
static const char *doc;     // its name
static struct piece pieces[MAX_PIECES];
static long piece_count;
static char texts[TEXT_STORE];
static unsigned long text_used;
static long line_piece[LAST_LINE + 1];   // the piece of each line, or -1

static const char *const part_names[PARTS] = {
    "response", "process", "objects", "locations", "messages", "connections",
    "vocabulary", "start_positions", "system_messages", "object_words",
};

// A fault of the document where its last token began.
[[noreturn]] static void bad(const char *what)
{
    fail("%s: line %d, column %d: %s\n", doc, (int)jin_line(&reader),
         (int)jin_column(&reader), what);
}

static int next(void)
{
    int kind = jin_next(&reader);
    if (kind == JIN_ERROR)
        fail("%s: %s\n", doc, reader.message);
    return kind;
}

static void want(int kind, int wanted, const char *what)
{
    if (kind != wanted)
        bad(what);
}

// Whether the key or string just read is `s`.
static int is(const char *s)
{
    return reader.len == strlen(s) && memcmp(reader.text, s, reader.len) == 0;
}

// The next member's name of the open object (its value comes next), or 0
// at the object's end.
static int member(void)
{
    int kind = next();
    if (kind == JIN_END_OBJECT)
        return 0;
    want(kind, JIN_KEY, "expected a member's name");
    return 1;
}

// The value of the member just named, left unread.
static void skip(void)
{
    if (jin_skip(&reader) == JIN_ERROR)
        fail("%s: %s\n", doc, reader.message);
}

#define PIECE_MOST 2147483647L   // a piece's numbers are 32 bits

static long whole(const char *what)
{
    int kind = next();
    if (kind != JIN_NUMBER || !reader.whole)
        bad(what);
    return reader.number;
}

// A piece's number: a line's, a word's, a start location.
static int32_t piece_whole(const char *what)
{
    long v = whole(what);
    if (v > PIECE_MOST || v < -PIECE_MOST - 1)
        bad(what);
    return (int32_t)v;
}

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
    p->part = (unsigned char)part;
    p->index = index;
    edits.count[part]++;
    return p;
}

// A line { "number": ..., "text": ... } of a text section, whose first
// token `kind` has been read.
static void line(int part, int index, int sub, int kind)
{
    struct piece *p = new_piece(part, index);
    p->number = -1;
    p->sub = sub;
    want(kind, JIN_OBJECT, "expected a line, an object");
    while (member()) {
        if (is("number"))
            p->number = piece_whole("expected a line number");
        else if (is("text"))
            text_of(p, "expected a line's text, a string");
        else
            skip();
    }
    if (p->number < 0 || p->number > LAST_LINE || p->text == NO_TEXT)
        bad("a line needs a number from 0 to 9999 and a text");
    if (line_piece[p->number] < 0) {
        line_piece[p->number] = piece_count - 1;
        return;
    }
    struct piece *first = &pieces[line_piece[p->number]];
    if (part == PART_SYSTEM && first->part == PART_SYSTEM) {
        while (first->again >= 0)   // the system messages of one number, in order
            first = &pieces[first->again];
        first->again = (int32_t)(piece_count - 1);
        return;
    }
    // A location's line may be a message's too: the same line, given twice.
    if (first->len != p->len || memcmp(texts + first->text, texts + p->text, p->len) != 0)
        bad("a line number given twice, with two texts");
}

// The lines of a location or message: { "number": ..., "lines": [...] },
// whose first token `kind` has been read.
static void block(int part, int index, int kind)
{
    want(kind, JIN_OBJECT, "expected a location or message, an object");
    while (member()) {
        if (!is("lines")) {
            skip();
            continue;
        }
        want(next(), JIN_ARRAY, "expected its lines, an array");
        for (int sub = 1; (kind = next()) != JIN_END_ARRAY; sub++)
            line(part, index, sub, kind);
    }
}

// An exit of the directions layout, { "word": { "number": j }, "to": d }.
static void exit_of(struct piece *p)
{
    long direction = 0, to = 0;
    while (member()) {
        if (is("to")) {
            to = piece_whole("expected a destination, a whole number");
        } else if (is("word")) {
            want(next(), JIN_OBJECT, "expected a word, an object");
            while (member())
                if (is("number"))
                    direction = whole("expected a word number");
                else
                    skip();
        } else {
            skip();
        }
    }
    if (exit_rows())   // the rows layout: the row's text gives its exits
        return;
    if (direction < 1 || direction > DIRECTIONS)
        bad("an exit's word number is its direction, from 1 to 4");
    p->to[direction - 1] = (int)to;
}

// One item of an array section: a row, object, connection, entry or start.
static void item(int part, int index)
{
    struct piece *p = new_piece(part, index);
    while (member()) {
        if (is("text") || (part == PART_VOCABULARY && is("word"))) {
            text_of(p, "expected a text, a string");
        } else if ((part == PART_VOCABULARY && is("number"))
                   || (part == PART_STARTS && is("location"))) {
            p->number = piece_whole("expected a whole number");
        } else if (part == PART_CONNECTIONS && is("exits")) {
            int kind;
            want(next(), JIN_ARRAY, "expected the exits, an array");
            while ((kind = next()) != JIN_END_ARRAY) {
                want(kind, JIN_OBJECT, "expected an exit, an object");
                exit_of(p);
            }
        } else {
            skip();
        }
    }
}

static void array_section(int part)
{
    int kind;
    want(next(), JIN_ARRAY, "expected an array");
    for (int index = 1; (kind = next()) != JIN_END_ARRAY; index++) {
        if (part == PART_LOCATIONS || part == PART_MESSAGES) {
            block(part, index, kind);
        } else if (part == PART_SYSTEM) {
            line(part, index, 0, kind);
        } else {
            want(kind, JIN_OBJECT, "expected an object");
            item(part, index);
        }
    }
}

// A table: { "address": ..., "rows": [ { "text": ... } ... ] }.
static void table(int part)
{
    want(next(), JIN_OBJECT, "expected a table, an object");
    while (member()) {
        if (is("rows"))
            array_section(part);
        else
            skip();
    }
}

static void game_figures(void)
{
    want(next(), JIN_OBJECT, "expected the game's figures, an object");
    while (member()) {
        if (is("carry")) {
            edits.carry = whole("expected the carrying capacity, a whole number");
            edits.has_carry = 1;
        } else if (is("message_base")) {
            edits.message_base = whole("expected the message base, a whole number");
            edits.has_base = 1;
        } else {
            skip();
        }
    }
}

static int part_named(void)
{
    for (int part = 0; part < PARTS; part++)
        if (is(part_names[part]))
            return part;
    return -1;
}

static void section(int part)
{
    if (edits.present[part])
        bad("a section given twice");
    edits.present[part] = 1;
    edits.first[part] = piece_count;
    if (part == PART_RESPONSE || part == PART_PROCESS)
        table(part);
    else
        array_section(part);
}

static void top_member(int *format)
{
    int part = part_named();
    if (part >= 0) {
        section(part);
    } else if (is("format")) {
        *format = (int)whole("expected the format, a whole number");
        if (*format != FORMAT)
            bad("a format this program does not read (it reads format 1)");
    } else if (is("game")) {
        game_figures();
    } else if (is("failure")) {
        char message[FAIL_TEXT_SIZE];
        unsigned long n;
        want(next(), JIN_STRING, "expected the failure's message, a string");
        n = reader.len < sizeof message - 1 ? reader.len : sizeof message - 1;
        memcpy(message, reader.text, n);
        message[n] = 0;
        fail("%s\n", message);   // the export ended with it
    } else {
        skip();
    }
}

void read_edits(FILE *f, const char *name)
{
    int format = 0;
    doc = name;
    memset(&edits, 0, sizeof edits);
    piece_count = 0;
    text_used = 0;
    for (long n = 0; n <= LAST_LINE; n++)
        line_piece[n] = -1;
    jin_open(&reader, f);
    want(next(), JIN_OBJECT, "expected the document's object");
    while (member())
        top_member(&format);
    if (!format)
        bad("the document says no format");
    want(next(), JIN_END, "expected nothing after the document");
}

const struct piece *edit_piece(int part, long k)
{
    return &pieces[edits.first[part] + k];
}

const char *edit_text(const struct piece *p)
{
    return texts + p->text;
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

// Appends `s` to `out` of PLACE_SIZE bytes at *n.
static void put(char *out, unsigned long *n, const char *s)
{
    while (*s && *n + 1 < PLACE_SIZE)
        out[(*n)++] = *s++;
    out[*n] = 0;
}

static void put_number(char *out, unsigned long *n, long v)
{
    char digits[24];
    int k = sizeof digits - 1;
    digits[k] = 0;
    do {
        digits[--k] = (char)('0' + v % 10);
        v /= 10;
    } while (v > 0 && k > 0);
    put(out, n, digits + k);
}

const char *edit_section(int part)
{
    return part_names[part];
}

const char *edit_place(int part, const struct piece *p, const char *what)
{
    static char place[PLACE_SIZE];
    unsigned long n = 0;
    put(place, &n, part_names[part]);
    put(place, &n, part == PART_RESPONSE || part == PART_PROCESS ? ".rows[" : "[");
    put_number(place, &n, p->index - 1);
    put(place, &n, "]");
    if (p->sub) {
        put(place, &n, ".lines[");
        put_number(place, &n, p->sub - 1);
        put(place, &n, "]");
    }
    put(place, &n, ".");
    put(place, &n, what);
    if (part == PART_LOCATIONS || part == PART_MESSAGES || part == PART_SYSTEM) {
        put(place, &n, " (line ");
        put_number(place, &n, p->number);
        put(place, &n, ")");
    }
    return place;
}
