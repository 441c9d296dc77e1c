#include "encode.h"

#include <string.h>

#include "charset.h"
#include "literal.h"
#include "number.h"

#define CHARACTERS 64        // codes 0..63 are characters
#define FN_RND 64            // " RND", " INKEY$", " PI": codes 64..66
#define FUNCTIONS 3
#define LAST_TOKEN 255

// ============================================================
// Characters and keywords in a text.
// ============================================================

// The code of the character at `at` (not a bracket), its size in *size;
// -1 when the ZX81 has none.  The pound sign is its two UTF-8 bytes.
static int character_at(const char *text, unsigned long len, unsigned long at,
                        unsigned long *size)
{
    *size = 1;
    if (text[at] == POUND_UTF8[0]) {
        if (at + 1 >= len || text[at + 1] != POUND_UTF8[1])
            return -1;
        *size = 2;
        return CH_POUND;
    }
    for (int code = 0; code < CHARACTERS; code++)
        if (code != CH_POUND && zx81char[code] == text[at])
            return code;
    return -1;
}

// Whether `word` stands in `text` at `at`; its length in *size.
static int stands_at(const char *text, unsigned long len, unsigned long at,
                     const char *word, unsigned long *size)
{
    *size = strlen(word);
    if (*size > len - at)
        return 0;
    for (unsigned long i = 0; i < *size; i++)
        if (text[at + i] != word[i])
            return 0;
    return 1;
}

// The token from `first` to `last` whose " KEYWORD " stands at `at`, the
// longest if several do, its text's length in *size; -1 when none does.
// When `loose`, the space before it may be left out at the text's start
// and the space after it at the end, as someone writing a line may leave
// them out.
#define UNUSED_TOKEN 195   // lists as "?"; the line editor never makes it

static int token_at(const char *text, unsigned long len, unsigned long at,
                    int first, int last, int loose, unsigned long *size)
{
    int found = -1;
    unsigned long lead = text[at] == ' ', n;
    *size = 0;
    if (!lead && !(loose && at == 0))
        return -1;
    for (int code = first; code <= last; code++) {
        unsigned long end = at + lead, taken;
        if (code == UNUSED_TOKEN)
            continue;   // " ? " is the character
        if (!stands_at(text, len, end, keyword[code - FIRST_TOKEN], &n))
            continue;
        end += n;
        if (end < len ? text[end] != ' ' : !loose)
            continue;
        taken = end - at + (end < len);
        if (taken > *size) {
            found = code;
            *size = taken;
        }
    }
    return found;
}

// The function code (" RND", " INKEY$", " PI") whose text stands at `at`.
static int function_at(const char *text, unsigned long len, unsigned long at,
                       unsigned long *size)
{
    for (int code = FN_RND; code < FN_RND + FUNCTIONS; code++)
        if (stands_at(text, len, at, zx81font[code], size))
            return code;
    return -1;
}

// A "[" fits outside a run of inverse video, a "]" inside one.
static int bracket_fits(char c, int run)
{
    return (c == '[') != (run != 0);
}

// ============================================================
// Rows.
// ============================================================

// Where the codes go: counted on a first pass, written on the second,
// each with the place in the text it came from when `places` is given.
struct sink {
    unsigned char *codes;   // 0 while counting
    unsigned long room, count;
    unsigned long *places;  // or 0
    unsigned long place;    // of the code put next
};

static void put_code(struct sink *s, int code)
{
    if (s->codes && s->count < s->room) {
        s->codes[s->count] = (unsigned char)code;
        if (s->places)
            s->places[s->count] = s->place;
    }
    s->count++;
}

// One pass over a row's text: 0, or the offset + 1 of what does not fit.
static long row_pass(const char *text, unsigned long len, struct sink *s)
{
    int run = 0;
    unsigned long at = 0, size;

    while (at < len) {
        int code;
        if (text[at] == '[' || text[at] == ']') {
            if (!bracket_fits(text[at], run))
                return (long)at + 1;
            run = !run;
            at++;
            continue;
        }
        code = character_at(text, len, at, &size);
        if (code < 0)
            return (long)at + 1;
        put_code(s, run ? code | INVERSE_BIT : code);
        at += size;
    }
    return 0;
}

// Counts, then writes: nothing is written when the text does not fit.
static long encode(long (*pass)(const char *, unsigned long, struct sink *),
                   const char *text, unsigned long len, unsigned char *codes,
                   unsigned long room, unsigned long *count, unsigned long *places)
{
    struct sink s = {0, room, 0, places, 0};
    long bad = pass(text, len, &s);
    if (bad)
        return bad;
    if (s.count > room)
        return ENCODE_NO_ROOM;
    s.codes = codes;
    s.count = 0;
    pass(text, len, &s);
    *count = s.count;
    return 0;
}

long encode_row(const char *text, unsigned long len, unsigned char *codes,
                unsigned long room, unsigned long *count)
{
    return encode(row_pass, text, len, codes, room, count, 0);
}

// ============================================================
// BASIC lines.
// ============================================================

#define LINE_CODE 0     // BASIC: keywords are tokens, numbers are marked
#define LINE_STRING 1   // inside a string literal
#define LINE_REM 2      // after REM or a NEWLINE code: codes as written

#define READ_END -1     // no more codes
#define READ_BAD -2     // the ZX81 lacks the character at `at`

// A walk over a line's text, a code at a time.
struct line_reader {
    const char *text;
    unsigned long len, at;   // the next character
    unsigned long from;      // where the last code's text began
    int context;             // the next code's LINE_...
    int code_context;        // the last code's
    int inverse;             // inside "[" ... "]"
    int bracket;             // a bracket came last: no keyword follows it
    int statement;           // at a statement's start, where REM counts
};

static void reader_first(struct line_reader *r, const char *text,
                         unsigned long len)
{
    r->text = text;
    r->len = len;
    r->at = r->from = 0;
    r->context = r->code_context = LINE_CODE;
    r->inverse = r->bracket = 0;
    r->statement = 1;
}

// The keyword or function the context reads at the reader's place, or -1.
static int keyword_at(const struct line_reader *r, unsigned long *size)
{
    int code = -1;
    if (!r->bracket && r->context == LINE_STRING)
        code = token_at(r->text, r->len, r->at, TK_QUOTE_IMAGE, TK_QUOTE_IMAGE,
                        0, size);
    else if (!r->bracket)
        code = token_at(r->text, r->len, r->at,
                        r->context == LINE_REM ? FIRST_TOKEN : FIRST_TOKEN + 1,
                        LAST_TOKEN, r->context == LINE_CODE, size);
    if (code < 0 && !r->inverse && r->context != LINE_STRING)
        code = function_at(r->text, r->len, r->at, size);
    return code;
}

// Where the code just read leaves the reader: a quote opens or closes a
// string literal; REM at a statement's start (THEN starts one), and a
// NEWLINE code, which ends what the ROM checks, leave the rest as written.
static void after_code(struct line_reader *r, int code)
{
    r->code_context = r->context;
    if (code == NEWLINE) {
        r->context = LINE_REM;
    } else if (r->context == LINE_STRING) {
        if (code == CH_QUOTE)
            r->context = LINE_CODE;
    } else if (r->context == LINE_CODE) {
        if (code == CH_QUOTE)
            r->context = LINE_STRING;
        else if (r->statement && code == TK_REM)
            r->context = LINE_REM;
        if (code != CH_SPACE)
            r->statement = code == TK_THEN;
    }
}

// The next code of the line; READ_END after the last, READ_BAD at a
// character the ZX81 lacks or a bracket that does not fit.
static int next_code(struct line_reader *r)
{
    unsigned long size;
    int code;

    r->bracket = 0;
    while (r->at < r->len && (r->text[r->at] == '[' || r->text[r->at] == ']')) {
        if (!bracket_fits(r->text[r->at], r->inverse))
            return READ_BAD;
        r->inverse = !r->inverse;
        r->bracket = 1;
        r->at++;
    }
    if (r->at == r->len)
        return READ_END;
    r->from = r->at;
    code = keyword_at(r, &size);
    if (code < 0 && r->text[r->at] == '\n' && !r->inverse) {
        code = NEWLINE;
        size = 1;
    } else if (code < 0) {
        code = character_at(r->text, r->len, r->at, &size);
        if (code < 0)
            return READ_BAD;
        if (r->inverse)
            code |= INVERSE_BIT;
    }
    r->at += size;
    after_code(r, code);
    return code;
}

// The number marker and the literal's five bytes, which the literal at
// `start` in the text gives; 0 when it overflowed.
static int put_literal(const struct literal *l, struct sink *s, unsigned long start)
{
    unsigned char five[NUMBER_SIZE];
    if (!literal_five(l, five))
        return 0;
    s->place = start;
    put_code(s, NUMBER_MARK);
    for (int i = 0; i < NUMBER_SIZE; i++)
        put_code(s, five[i]);
    return 1;
}

static int is_letter(int code)
{
    return code >= CH_A && code < CHARACTERS;
}

// One pass over a line's text: 0, or the offset + 1 of what does not fit.
// Outside strings and REM, as the ROM's syntax check reads: a letter starts
// a name, which goes on over letters, digits and spaces (A1 is a name); a
// digit or a point starts a literal.  Its marker and five bytes follow its
// last code and any spaces behind it, where the ROM puts them.
static long line_pass(const char *text, unsigned long len, struct sink *s)
{
    struct line_reader r;
    struct literal lit;
    int name = 0, number = 0, code;
    unsigned long start = 0;

    reader_first(&r, text, len);
    while ((code = next_code(&r)) >= 0) {
        int basic = r.code_context == LINE_CODE;
        if (number && basic && literal_take(&lit, code)) {
            s->place = r.from;
            put_code(s, code);
            continue;
        }
        if (number && !put_literal(&lit, s, start))
            return (long)start + 1;
        number = 0;
        name = basic && (is_letter(code)
                         || (name && (code == CH_SPACE || literal_digit(code) >= 0)));
        if (basic && !name && (literal_digit(code) >= 0 || code == CH_POINT)) {
            literal_first(&lit);
            literal_take(&lit, code);
            number = 1;
            start = r.from;
        }
        s->place = r.from;
        put_code(s, code);
    }
    if (code == READ_BAD)
        return (long)r.at + 1;
    if (number && !put_literal(&lit, s, start))
        return (long)start + 1;
    return 0;
}

long encode_line(const char *text, unsigned long len, unsigned char *codes,
                 unsigned long room, unsigned long *count)
{
    return encode(line_pass, text, len, codes, room, count, 0);
}

long encode_line_places(const char *text, unsigned long len, unsigned char *codes,
                        unsigned long *places, unsigned long room, unsigned long *count)
{
    return encode(line_pass, text, len, codes, room, count, places);
}
