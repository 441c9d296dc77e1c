#include "encode.h"

#include <string.h>

#include "charset.h"
#include "literal.h"
#include "number.h"

#define TK_QUOTE 192      // "" inside a string
#define TK_UNUSED 195     // written "?": no keyword
#define FIRST_FUNCTION 64 // RND, INKEY$, PI
#define FUNCTIONS 3

// Where encoding stands in the text and in the codes.
struct encoder {
    const char *text;
    unsigned long len, at;
    unsigned char *codes;
    unsigned long room;
    struct encoding *e;
    int run;   // inside "[" ... "]"
};

static void start(struct encoder *x, const char *text, unsigned long len,
                  unsigned char *codes, unsigned long room, struct encoding *e)
{
    x->text = text;
    x->len = len;
    x->at = 0;
    x->codes = codes;
    x->room = room;
    x->e = e;
    x->run = 0;
    e->count = e->at = 0;
    e->fault = 0;
}

static int fault(struct encoder *x, int kind)
{
    x->e->fault = kind;
    x->e->at = x->at;
    return 0;
}

static int put(struct encoder *x, int code)
{
    if (x->e->count == x->room)
        return fault(x, ENCODE_ROOM);
    x->codes[x->e->count++] = (unsigned char)code;
    return 1;
}

// The code of the character at the text's position, and how many bytes it
// takes; -1 when the ZX81 has none.
static int character(const struct encoder *x, unsigned long *size)
{
    unsigned char c = (unsigned char)x->text[x->at];
    *size = 1;
    if (c == (unsigned char)POUND_UTF8[0]) {
        if (x->at + 1 < x->len && x->text[x->at + 1] == POUND_UTF8[1]) {
            *size = 2;
            return CH_POUND;
        }
        return -1;
    }
    if (c == 0)
        return -1;
    for (int code = 0; code < 64; code++)
        if ((unsigned char)zx81char[code] == c)
            return code;
    return -1;
}

// One character, a bracket of an inverse run among them; returns its code
// (inverse bit and all), -1 for a bracket, or -2 after a fault.
static int plain(struct encoder *x)
{
    unsigned long size;
    int code;
    char c = x->text[x->at];

    if (c == '[' || c == ']') {
        if (x->run == (c == '['))
            return fault(x, ENCODE_CHARACTER) - 2;
        x->run = c == '[';
        x->at++;
        return -1;
    }
    code = character(x, &size);
    if (code < 0)
        return fault(x, ENCODE_CHARACTER) - 2;
    x->at += size;
    if (x->run)
        code |= INVERSE_BIT;
    return put(x, code) ? code : -2;
}

void encode_row(const char *text, unsigned long len, unsigned char *codes,
                unsigned long room, struct encoding *e)
{
    struct encoder x;
    start(&x, text, len, codes, room, e);
    while (x.at < len)
        if (plain(&x) == -2)
            return;
}

// Whether `word` stands at the text's position.
static int at_word(const struct encoder *x, unsigned long at, const char *word,
                   unsigned long size)
{
    return at + size <= x->len && memcmp(x->text + at, word, size) == 0;
}

static int name_character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$';
}

// How many characters the keyword `token` takes at the text's position as
// it is written, " PRINT ": the space before it may be left out at the
// start and the space after it at the end; 0 when it is not there.
static unsigned long keyword_size(const struct encoder *x, int token)
{
    const char *word = keyword[token - FIRST_TOKEN];
    unsigned long size = strlen(word), at = x->at;
    int before = x->text[at] == ' ';

    if (!before && at != 0)
        return 0;
    if (!at_word(x, at + before, word, size))
        return 0;
    at += before + size;
    if (at == x->len)
        return at - x->at;
    return x->text[at] == ' ' ? at + 1 - x->at : 0;
}

// " RND", " INKEY$" or " PI", not run on into a name.
static unsigned long function_size(const struct encoder *x, int code)
{
    const char *word = zx81font[code];
    unsigned long size = strlen(word), end = x->at + size;
    if (!at_word(x, x->at, word, size))
        return 0;
    return end < x->len && name_character(x->text[end]) ? 0 : size;
}

// The token or function written at the text's position, taken; 0 when none.
static int token(struct encoder *x)
{
    for (int t = FIRST_TOKEN; t <= 255; t++) {
        unsigned long size;
        if (t == TK_QUOTE || t == TK_UNUSED)
            continue;
        size = keyword_size(x, t);
        if (size) {
            x->at += size;
            return put(x, t) ? t : -2;
        }
    }
    for (int f = FIRST_FUNCTION; f < FIRST_FUNCTION + FUNCTIONS; f++) {
        unsigned long size = function_size(x, f);
        if (size) {
            x->at += size;
            return put(x, f) ? f : -2;
        }
    }
    return 0;
}

// A number's characters, then NUMBER_MARK and its five bytes.
static int number(struct encoder *x, unsigned long size)
{
    unsigned char five[NUMBER_SIZE];
    if (literal_five(x->text + x->at, size, five))
        return fault(x, ENCODE_NUMBER);
    for (unsigned long end = x->at + size; x->at < end;)
        if (plain(x) == -2)
            return 0;
    if (!put(x, NUMBER_MARK))
        return 0;
    for (int k = 0; k < NUMBER_SIZE; k++)
        if (!put(x, five[k]))
            return 0;
    return 1;
}

// What a line's text is at a position: BASIC, a string literal's text or a
// REM's.
#define IN_BASIC 0
#define IN_STRING 1
#define IN_REM 2

void encode_line(const char *text, unsigned long len, unsigned char *codes,
                 unsigned long room, struct encoding *e)
{
    struct encoder x;
    int in = IN_BASIC, name = 0;

    start(&x, text, len, codes, room, e);
    while (x.at < len) {
        int code;
        if (in == IN_BASIC && !x.run) {
            unsigned long size = name ? 0 : literal_length(text + x.at, len - x.at);
            if (size) {
                if (!number(&x, size))
                    return;
                continue;
            }
            code = token(&x);
            if (code == -2)
                return;
            if (code) {
                name = 0;
                if (code == TK_REM)
                    in = IN_REM;
                continue;
            }
        } else if (in == IN_STRING && !x.run
                   && at_word(&x, x.at, " \"\" ", 4)) {
            if (!put(&x, TK_QUOTE))
                return;
            x.at += 4;
            continue;
        }
        code = plain(&x);
        if (code == -2)
            return;
        if (code == CH_QUOTE && in != IN_REM)
            in = in == IN_STRING ? IN_BASIC : IN_STRING;
        if (code >= 0)
            name = in == IN_BASIC && code < 64
                   && name_character(zx81char[code]) && (name || code >= 38);
    }
}
