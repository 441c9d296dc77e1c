#include "remtext.h"

#include <string.h>

#include "basic.h"

#define GRAPHICS_LAST 10     // codes 1..10: block graphics, no text
#define TK_POWER 216         // **, the first of the keywords that shifted keys
#define TK_FAST 229          // type in a REM, up to FAST (OR, AND, <=, THEN, TO...)

// Address of the first line that begins with REM, or 0.
static long first_rem(void)
{
    struct chain_cursor c;
    long a;
    chain_first(&c);
    while ((a = chain_next(&c)) != 0)
        if (peek8(a + LINE_HEAD) == TK_REM)
            return a;
    return 0;
}

// Whether `code` stands for text in a REM line: a character that is no
// graphic, inverse or not, or a keyword that a shifted key types after REM
// (a function's keyword, which needs the function mode, is more often a
// machine code's byte: 201, the Z80's RET, is TAN).
static int text_code(int code)
{
    if (code >= FIRST_TOKEN)
        return code == TK_QUOTE_IMAGE || (code >= TK_POWER && code <= TK_FAST);
    if (code >= INVERSE_BIT)   // an inverse character
        code -= INVERSE_BIT;
    return code == CH_SPACE || (code > GRAPHICS_LAST && code < 64);
}

// Whether the codes from..to-1 are text, the NEWLINE at `to`, with one
// that is no space.
static int reads_as_text(long from, long to)
{
    int seen = 0;
    if (peek8(to) != NEWLINE)
        return 0;
    for (long a = from; a < to; a++) {
        int code = peek8(a);
        if (!text_code(code))
            return 0;
        seen |= (code & ~INVERSE_BIT) != CH_SPACE;
    }
    return seen;
}

// What one title is written into: its bytes and its characters.
struct title {
    char *text;
    unsigned used, chars;
};

// Adds the text `s`, a character at a time, while there is room; a space
// is not doubled and does not begin the title.
static void add(struct title *t, const char *s)
{
    for (; *s && t->chars < TITLE_MAX; s++) {
        if (*s == ' ' && (t->used == 0 || t->text[t->used - 1] == ' '))
            continue;
        t->text[t->used++] = *s;
        if ((*s & 0xC0) != 0x80)   // not the second byte of the pound sign
            t->chars++;
    }
}

// Adds the code's text: a keyword with a space either side.
static void add_code(struct title *t, int code)
{
    if (code >= FIRST_TOKEN) {
        add(t, " ");
        add(t, keyword[code - FIRST_TOKEN]);
        add(t, " ");
    } else {
        add(t, zx81font[code & ~INVERSE_BIT]);
    }
}

int rem_title(char *into)
{
    struct title t = { into, 0, 0 };
    long line = first_rem(), from = line + LINE_HEAD + 1, to = line_end(line) - 1;
    into[0] = 0;
    if (!line || !reads_as_text(from, to))
        return 0;
    for (long a = from; a < to && t.chars < TITLE_MAX; a++)
        add_code(&t, peek8(a));
    while (t.used > 0 && into[t.used - 1] == ' ')
        t.used--;
    into[t.used] = 0;
    return t.used > 0;
}
