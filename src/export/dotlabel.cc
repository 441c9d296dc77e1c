#include "dotlabel.h"

#include "../base/output.h"
#include "../zx81/basic.h"

#define CH_QUESTION 15
#define CODE_TEXT 16   // the most one code writes: "]", " LPRINT " and room
#define NO_CODE -2

static int column;    // characters on the label's line; -1: no line begun
static int pending;   // what goes before the next character: 0, ' ' or '\n'

// One byte of UTF-8 text; a newline breaks the label's line, as DOT's "\n"
// does, and no control character goes into the quoted string.  A line ends at its first space past
// LABEL_BREAK characters, or within a word at LABEL_MAX.
static void wrap_byte(int c)
{
    char out[4];   // a line's end or a space, an escape, the byte
    int n = 0;
    if (c == '\n') {   // a NEWLINE inside a string: the label's line ends
        if (column > 0)
            pending = '\n';
        return;
    }
    if ((unsigned char)c < ' ')
        c = ' ';
    if (c == ' ') {
        if (column >= LABEL_BREAK)
            pending = '\n';
        else if (column > 0 && !pending)
            pending = ' ';
        return;
    }
    if ((c & 0xC0) != 0x80) {   // a character begins
        if (column < 0 || pending == '\n' || column >= LABEL_MAX) {
            out[n++] = '\\';
            out[n++] = 'n';
            column = 0;
        } else if (pending) {
            out[n++] = ' ';
            column++;
        }
        pending = 0;
        column++;
    }
    if (c == '"' || c == '\\')
        out[n++] = '\\';
    out[n++] = (char)c;
    out_bytes(out, (unsigned long)n);
}

static void wrap_bytes(const char *s, long n)
{
    for (long i = 0; i < n; i++)
        wrap_byte(s[i]);
}

void wrap_begin(void)
{
    column = -1;
    pending = 0;
}

void wrap_decoded(const char *text)
{
    for (; *text; text++)
        if (*text == POUND_BYTE)
            wrap_bytes(POUND_UTF8, 2);
        else
            wrap_byte(*text);
}

// The codes inside a line's string literals, in order.
struct literal_codes {
    struct line_codes c;
    int ahead;      // a code read ahead, or NO_CODE
    int in;         // inside a literal
    int count;      // literals begun
    int joined;     // the last one begun follows the one before after ";"
    int between;    // codes since the last literal ended
    int semicolon;  // the last of them is ";"
};

static void literals_first(struct literal_codes *s, long line)
{
    codes_first(&s->c, line);
    s->ahead = NO_CODE;
    s->in = s->count = s->joined = s->between = s->semicolon = 0;
}

static int next_code(struct literal_codes *s)
{
    int code = s->ahead;
    s->ahead = NO_CODE;
    return code != NO_CODE ? code : codes_next(&s->c);
}

// The next code inside a literal, a quote within one (the "" token, or two
// quote codes) as CH_QUOTE; -1 after the line's last.
static int literal_next(struct literal_codes *s)
{
    int code;
    while ((code = next_code(s)) >= 0) {
        if (!s->in) {
            s->in = code == CH_QUOTE;
            s->count += s->in;
            s->joined = s->in && s->between == 1 && s->semicolon;
            s->between = s->in ? 0 : s->between + 1;
            s->semicolon = code == CH_SEMICOLON;
        } else if (code == TK_QUOTE_IMAGE) {
            return CH_QUOTE;
        } else if (code != CH_QUOTE) {
            return code;
        } else if ((s->ahead = next_code(s)) == CH_QUOTE) {
            s->ahead = NO_CODE;
            return CH_QUOTE;
        } else {
            s->in = 0;   // the literal ends
        }
    }
    return -1;
}

static int ends_sentence(int code)
{
    int plain = code & ~INVERSE_BIT;
    return code < FIRST_TOKEN && (plain == CH_POINT || plain == CH_QUESTION);
}

// How many codes of the line's literals the sentence takes.
static long sentence_length(long line)
{
    struct literal_codes s;
    long k = 0, first = 0;
    int code;
    literals_first(&s, line);
    while ((code = literal_next(&s)) >= 0) {
        k++;
        if (ends_sentence(code))
            return k;
        if (s.count == 1)
            first = k;
    }
    return first;
}

static void close_inverse(void)
{
    if (inverse)
        wrap_byte(']');
    inverse = 0;
}

void wrap_sentence(long line)
{
    struct literal_codes s;
    long n = sentence_length(line);
    int literal = 1;
    literals_first(&s, line);
    inverse = 0;
    for (long k = 0; k < n; k++) {
        char text[CODE_TEXT];
        int code = literal_next(&s);
        if (s.count != literal) {   // the next literal: a gap unless ";" joins them
            close_inverse();
            if (!s.joined)
                wrap_byte(' ');
            literal = s.count;
        }
        out_capture(text, sizeof text);
        showcode(code, 0);
        wrap_bytes(text, out_uncapture());
    }
    close_inverse();
}
