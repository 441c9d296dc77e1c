#include "jsonin.h"

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>

#include "../base/fmt.h"

#define NO_BYTE -1   // what peek gives when the stream has no more

// What may come next, in jin.state.
#define S_TOP 0             // the document's value
#define S_MEMBER 1          // a member's value, after its ':'
#define S_FIRST_ELEMENT 2   // a value or ']', after '['
#define S_ELEMENT 3         // a value, after ',' in an array
#define S_FIRST_KEY 4       // a key or '}', after '{'
#define S_KEY 5             // a key, after ',' in an object
#define S_AFTER 6           // ',' or the close, after a value in what is open
#define S_END 7             // only white space, after the document's value

// The size of LONG_MIN: no whole number that fits a long is larger.
#define LONG_LIMIT ((unsigned long)LONG_MAX + 1)
// Where an exponent stops counting: far past the most that the digits of a
// number held can make up for, and ten times it still fits a long.
#define EXPONENT_CAP (4L * JIN_STRING_MAX)

// {======== The message

static void tell(struct jin *j, const char *fmt, ...)   // cut to fit
{
    va_list ap;
    va_start(ap, fmt);
    text_vadd(j->message, JIN_MESSAGE_SIZE, fmt, ap);
    va_end(ap);
}

// A byte as the message shows it: 'x' when it is printable, else byte 0xNN.
static const char *shown_byte(int c)
{
    static char shown[sizeof "byte 0xFF"];
    if (c >= 0x20 && c < 0x7F)
        text_fmt(shown, sizeof shown, "'%c'", c);
    else
        text_fmt(shown, sizeof shown, "byte 0x%02X", c);
    return shown;
}

// The column of the next byte: line ends are counted where white space is
// skipped, the only place one may stand.
static long column_of(const struct jin *j)
{
    return (long)(j->base + j->at - j->line_start) + 1;
}

// The message's start, "line L, column C: ", and the fault's place as the
// token's.
static void where(struct jin *j, long line, long column)
{
    j->token_line = line;
    j->token_column = column;
    text_fmt(j->message, JIN_MESSAGE_SIZE, "line %ld, column %ld: ", line, column);
}

[[noreturn]] static void stop(struct jin *j)
{
    j->kind = JIN_ERROR;
    longjmp(j->fault, 1);
}

// The failed read, where the bytes ran out.
[[noreturn]] static void read_fault(struct jin *j)
{
    where(j, j->line, column_of(j));
    tell(j, "read error: %s", strerror(j->read_error));
    stop(j);
}

// Starts the message of a fault at line/column.  Once the bytes ran out at
// a failed read, whatever seems wrong comes of that, and the read is the
// fault.
static void begin(struct jin *j, long line, long column)
{
    if (j->failed)
        read_fault(j);
    where(j, line, column);
}

[[noreturn]] static void fault_at(struct jin *j, long line, long column,
                                  const char *what)
{
    begin(j, line, column);
    tell(j, "%s", what);
    stop(j);
}

[[noreturn]] static void fault(struct jin *j, const char *what)   // at the token
{
    fault_at(j, j->token_line, j->token_column, what);
}

// }========

// {======== The bytes

// Whether the chunk holds a byte to read, after reading the next chunk if
// it held none.  A short read is the end of the stream or its failure: no
// read follows it.
static int fill(struct jin *j)
{
    if (!j->ended) {
        j->base += j->filled;
        j->at = 0;
        j->filled = fread(j->chunk, 1, JIN_CHUNK, j->f);
        j->chunk[j->filled] = 0;   // ends every scan of the fast path
        j->ended = j->filled < JIN_CHUNK;
        if (j->ended && ferror(j->f))
            j->read_error = errno ? errno : EIO;
    }
    if (j->at < j->filled)
        return 1;
    j->failed = j->read_error != 0;
    return 0;
}

static int peek(struct jin *j)   // the next byte, or NO_BYTE
{
    if (j->at == j->filled && !fill(j))
        return NO_BYTE;
    return j->chunk[j->at];
}

// Past the byte that peek gave, never a line end: that is white space.
static void advance(struct jin *j)
{
    j->at++;
}

// What each byte is, for the loops that pass over many: white space, a
// byte that stands for itself in a string, a digit.
#define SPACE_BYTE 1
#define PLAIN_BYTE 2
#define DIGIT_BYTE 4

static unsigned char byte_class[256];

static void classify(void)
{
    for (int c = 0; c < 256; c++)
        byte_class[c] = (unsigned char)((c == ' ' || c == '\t' || c == '\n' || c == '\r'
                                         ? SPACE_BYTE : 0)
                                        | (c >= 0x20 && c < 0x80 && c != '"' && c != '\\'
                                           ? PLAIN_BYTE : 0)
                                        | (c >= '0' && c <= '9' ? DIGIT_BYTE : 0));
}

#define ONES 0x0101010101010101ULL
#define HIGHS 0x8080808080808080ULL

// The spaces at `p`, of the eight bytes there, counted a word at a time.
static inline unsigned spaces_at(const unsigned char *p)
{
    uint64_t x = jin_word(p) ^ (ONES * ' ');
    return x ? (unsigned)__builtin_ctzll(x) / 8 : 8;
}

// Past spaces, tabs and line ends, a chunk at a time: an indented
// document is mostly these.
static void skip_spaces(struct jin *j)
{
    while (j->at < j->filled || fill(j)) {
        const unsigned char *p = (const unsigned char *)j->chunk + j->at;
        const unsigned char *end = (const unsigned char *)j->chunk + j->filled;
        while (p < end) {
            if (end - p >= 8) {
                unsigned n = spaces_at(p);
                p += n;
                if (n == 8)
                    continue;
            }
            if (p == end || !(byte_class[*p] & SPACE_BYTE))
                break;
            if (*p == '\n') {
                j->line++;
                j->line_start = j->base + (unsigned long)(p - j->chunk) + 1;
            }
            p++;
        }
        j->at = (unsigned long)(p - (const unsigned char *)j->chunk);
        if (p < end)
            return;
    }
}

// Most tokens have no white space before them, or one space: those cost no
// call.
static inline void skip_space(struct jin *j)
{
    if (j->at < j->filled && j->chunk[j->at] > ' ')
        return;
    if (j->at + 1 < j->filled && j->chunk[j->at] == ' ' && j->chunk[j->at + 1] > ' ') {
        j->at++;
        return;
    }
    skip_spaces(j);
}

// "expected WHAT, found X" at the next byte, or that the document ends
// early when there is none.
[[noreturn]] static void expected(struct jin *j, const char *what)
{
    int c = peek(j);
    begin(j, j->line, column_of(j));
    if (c == NO_BYTE)
        tell(j, "the document ends early: expected %s", what);
    else
        tell(j, "expected %s, found %s", what, shown_byte(c));
    stop(j);
}

// }========

// {======== Strings

[[noreturn]] static void too_long(struct jin *j, const char *what)
{
    begin(j, j->token_line, j->token_column);
    tell(j, "%s longer than %ld bytes", what, (long)JIN_STRING_MAX);
    stop(j);
}

static void put(struct jin *j, int c)   // one byte of a string's text
{
    if (j->len == JIN_STRING_MAX)
        too_long(j, "string");
    j->text[j->len++] = (char)c;
}

// The next byte of a string; the string is unterminated when there is none.
static int string_byte(struct jin *j)
{
    int c = peek(j);
    if (c == NO_BYTE)
        fault(j, "unterminated string");
    return c;
}

static int plain(int c)   // a byte that stands for itself in a string
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// The plain bytes from the next one on, as far as the chunk holds them.
static void copy_plain(struct jin *j)
{
    unsigned long end = j->at, n;
    while (end < j->filled && plain(j->chunk[end]))
        end++;
    n = end - j->at;
    if (n > JIN_STRING_MAX - j->len)
        too_long(j, "string");
    memcpy(j->text + j->len, j->chunk + j->at, n);
    j->len += n;
    j->at = end;
}

// How many continuation bytes follow the lead byte c, with the range of the
// first in lo..hi; 0 when c leads nothing.  The ranges leave out overlong
// forms, the surrogates and what lies past U+10FFFF.
static int continuations(int c, int *lo, int *hi)
{
    *lo = 0x80;
    *hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        return 1;
    if (c == 0xE0)
        *lo = 0xA0;
    if (c == 0xED)
        *hi = 0x9F;
    if (c >= 0xE0 && c <= 0xEF)
        return 2;
    if (c == 0xF0)
        *lo = 0x90;
    if (c == 0xF4)
        *hi = 0x8F;
    return c >= 0xF0 && c <= 0xF4 ? 3 : 0;
}

// A character of two to four bytes, from its lead byte, copied; a fault
// in it is reported at the lead byte.
static void copy_utf8(struct jin *j)
{
    long line = j->line, column = column_of(j);
    int lo, hi, c = peek(j);
    int n = continuations(c, &lo, &hi);
    if (n == 0)
        fault_at(j, line, column, "invalid UTF-8 in a string");
    for (;;) {
        put(j, c);
        advance(j);
        if (n-- == 0)
            return;
        c = string_byte(j);
        if (c < lo || c > hi)
            fault_at(j, line, column, "invalid UTF-8 in a string");
        lo = 0x80;
        hi = 0xBF;
    }
}

static void put_utf8(struct jin *j, unsigned long code)
{
    if (code < 0x80) {
        put(j, (int)code);
        return;
    }
    if (code < 0x800) {
        put(j, (int)(0xC0 | code >> 6));
    } else if (code < 0x10000) {
        put(j, (int)(0xE0 | code >> 12));
        put(j, (int)(0x80 | (code >> 6 & 0x3F)));
    } else {
        put(j, (int)(0xF0 | code >> 18));
        put(j, (int)(0x80 | (code >> 12 & 0x3F)));
        put(j, (int)(0x80 | (code >> 6 & 0x3F)));
    }
    put(j, (int)(0x80 | (code & 0x3F)));
}

static int hex_value(int c)   // -1 for a byte that is no hex digit
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits after a "\u" whose backslash is at line/column.
static unsigned long read_hex4(struct jin *j, long line, long column)
{
    unsigned long v = 0;
    for (int i = 0; i < 4; i++) {
        int d = hex_value(string_byte(j));
        if (d < 0)
            fault_at(j, line, column, "bad escape: '\\u' needs four hex digits");
        v = v * 16 + (unsigned long)d;
        advance(j);
    }
    return v;
}

[[noreturn]] static void unpaired(struct jin *j, long line, long column,
                                  unsigned long code)
{
    begin(j, line, column);
    tell(j, "unpaired surrogate \\u%04lX", code);
    stop(j);
}

// The character of a "\u" escape whose backslash is at line/column, its
// 'u' read.  A high surrogate takes the low one's escape after it.
static unsigned long read_unicode(struct jin *j, long line, long column)
{
    unsigned long high = read_hex4(j, line, column), low;
    long low_line, low_column;
    if (high >= 0xDC00 && high <= 0xDFFF)
        unpaired(j, line, column, high);
    if (high < 0xD800 || high > 0xDBFF)
        return high;
    low_line = j->line;
    low_column = column_of(j);
    if (string_byte(j) != '\\')
        unpaired(j, line, column, high);
    advance(j);
    if (string_byte(j) != 'u')
        unpaired(j, line, column, high);
    advance(j);
    low = read_hex4(j, low_line, low_column);
    if (low < 0xDC00 || low > 0xDFFF)
        unpaired(j, line, column, high);
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The character of the escape whose backslash is the next byte.
static void read_escape(struct jin *j)
{
    static const char letters[] = "\"\\/bfnrt";
    static const char meanings[] = "\"\\/\b\f\n\r\t";
    long line = j->line, column = column_of(j);
    int c;
    advance(j);
    c = string_byte(j);
    advance(j);
    if (c == 'u') {
        put_utf8(j, read_unicode(j, line, column));
        return;
    }
    for (int i = 0; letters[i]; i++)
        if (c == letters[i]) {
            put(j, meanings[i]);
            return;
        }
    begin(j, line, column);
    tell(j, "bad escape: '\\' followed by %s", shown_byte(c));
    stop(j);
}

[[noreturn]] static void control(struct jin *j, int c)
{
    begin(j, j->line, column_of(j));
    tell(j, "control character 0x%02X in a string", c);
    stop(j);
}

// The bytes of x, eight bytes in memory order, that a string's plain run
// ends at (a quote, a backslash, a control character, a byte past ASCII),
// each by its top bit.  The lowest bit set is the first such byte; those
// above it may be set for others.
static inline uint64_t plain_ends(uint64_t x)
{
    uint64_t quote = x ^ (ONES * '"'), slash = x ^ (ONES * '\\');
    return (((quote - ONES) & ~quote) | ((slash - ONES) & ~slash)
            | ((x - ONES * 0x20) & ~x) | x) & HIGHS;
}

static inline int ends_plain(uint64_t x)
{
    return plain_ends(x) != 0;
}

// The end of the run of plain bytes from `at` in the chunk.
static unsigned long plain_run(const struct jin *j, unsigned long at)
{
    while (at + 8 <= j->filled) {
        uint64_t x = jin_word(j->chunk + at);
        if (ends_plain(x))
            break;
        at += 8;
    }
    while (at < j->filled && (byte_class[j->chunk[at]] & PLAIN_BYTE))
        at++;
    return at;
}

// A string's text, unescaped, into text/len; its opening quote is next.
static void read_string(struct jin *j)
{
    unsigned long end = plain_run(j, j->at + 1);
    if (end < j->filled && j->chunk[end] == '"' && end - j->at - 1 <= JIN_STRING_MAX) {
        j->len = end - j->at - 1;   // the usual string: plain bytes, all in the chunk
        memcpy(j->text, j->chunk + j->at + 1, j->len);
        j->text[j->len] = 0;
        j->at = end + 1;
        return;
    }
    advance(j);
    for (;;) {
        int c = string_byte(j);
        if (c == '"')
            break;
        if (plain(c))
            copy_plain(j);
        else if (c == '\\')
            read_escape(j);
        else if (c >= 0x80)
            copy_utf8(j);
        else
            control(j, c);
    }
    advance(j);
    j->text[j->len] = 0;
}

// }========

// {======== Numbers

static int is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// Whether v * 10^k + digit is at most LONG_LIMIT; v becomes it when it is.
static int grow(unsigned long *v, long k, int digit)
{
    for (; k > 0; k--) {
        if (*v > LONG_LIMIT / 10)
            return 0;
        *v *= 10;
    }
    if (*v > LONG_LIMIT - (unsigned long)digit)
        return 0;
    *v += (unsigned long)digit;
    return 1;
}

// The exponent that begins at p ("e-5"), 0 when there is none; once past
// EXPONENT_CAP it grows no further.
static long exponent(const char *p)
{
    long e = 0;
    int minus;
    if (*p != 'e' && *p != 'E')
        return 0;
    minus = *++p == '-';
    if (*p == '-' || *p == '+')
        p++;
    for (; is_digit(*p); p++)
        if (e <= EXPONENT_CAP)
            e = e * 10 + (*p - '0');
    return minus ? -e : e;
}

// The value of the number in text into number and whole.  The digits make
// v * 10^k, with v ending in no 0: a whole number when v is 0 or k is not
// negative, and `whole` when it also fits a long.
static void evaluate(struct jin *j)
{
    int minus = j->text[0] == '-', fits = 1, fraction = 0;
    unsigned long v = 0;
    long zeros = 0, k = 0;   // zeros: the trailing zeros left out of v
    const char *p = j->text + minus;
    for (; is_digit(*p) || *p == '.'; p++) {
        if (*p == '.') {
            fraction = 1;
            continue;
        }
        k -= fraction;
        if (*p == '0') {
            zeros++;
        } else if (fits) {
            fits = grow(&v, zeros + 1, *p - '0');
            zeros = 0;
        }
    }
    k += zeros + exponent(p);
    j->whole = v == 0 || (fits && k >= 0 && grow(&v, k, 0)
                          && (minus || v <= (unsigned long)LONG_MAX));
    if (!j->whole || v == 0)
        j->number = 0;
    else
        j->number = minus ? -(long)(v - 1) - 1 : (long)v;
}

static void keep(struct jin *j)   // the next byte, into the number's text
{
    if (j->len == JIN_STRING_MAX)
        too_long(j, "number");
    j->text[j->len++] = (char)j->chunk[j->at];
    advance(j);
}

static void keep_digits(struct jin *j, const char *what)   // at least one
{
    if (!is_digit(peek(j)))
        expected(j, what);
    while (is_digit(peek(j)))
        keep(j);
}

// A whole number of a few digits, all in the chunk: its text and value
// straight away.  0 when the number is another, to be read byte by byte.
static int read_short_number(struct jin *j)
{
    unsigned long at = j->at, end;
    long v = 0;
    int minus = j->chunk[at] == '-';
    end = at + (unsigned long)minus;
    if (end >= j->filled || !(byte_class[j->chunk[end]] & DIGIT_BYTE)
        || (j->chunk[end] == '0' && end + 1 < j->filled
            && (byte_class[j->chunk[end + 1]] & DIGIT_BYTE)))
        return 0;
    for (; end < j->filled && (byte_class[j->chunk[end]] & DIGIT_BYTE) && end - at < 9; end++)
        v = v * 10 + (j->chunk[end] - '0');   // 9 bytes at most: no overflow
    if (end >= j->filled || (byte_class[j->chunk[end]] & DIGIT_BYTE) || j->chunk[end] == '.'
        || j->chunk[end] == 'e' || j->chunk[end] == 'E')
        return 0;   // a longer number, or not a whole one
    j->len = end - at;
    memcpy(j->text, j->chunk + at, j->len);
    j->text[j->len] = 0;
    j->at = end;
    j->number = minus ? -v : v;
    j->whole = 1;
    return 1;
}

// A number's text into text/len, and its value; its first byte is next.
static void read_number(struct jin *j)
{
    if (j->at < j->filled && read_short_number(j))
        return;
    if (peek(j) == '-')
        keep(j);
    if (peek(j) == '0') {
        keep(j);
        if (is_digit(peek(j)))
            fault(j, "leading zero in a number");
    } else {
        keep_digits(j, "a digit after '-'");   // the only way to no digit
    }
    if (peek(j) == '.') {
        keep(j);
        keep_digits(j, "a digit after '.'");
    }
    if (peek(j) == 'e' || peek(j) == 'E') {
        keep(j);
        if (peek(j) == '+' || peek(j) == '-')
            keep(j);
        keep_digits(j, "a digit in the exponent");
    }
    j->text[j->len] = 0;
    evaluate(j);
}

// }========

// {======== Values and what holds them

// The rest of the word true, false or null, whose first byte matched.
static void read_word(struct jin *j, const char *word, const char *quoted)
{
    for (; *word; word++) {
        if (peek(j) != (unsigned char)*word)
            expected(j, quoted);
        advance(j);
    }
}

// The kind of the value other than an object or array that the next byte
// begins, read; 0 when it begins none.
static int read_scalar(struct jin *j, int c)
{
    switch (c) {
    case '"':
        read_string(j);
        return JIN_STRING;
    case 't':
        read_word(j, "true", "'true'");
        return JIN_TRUE;
    case 'f':
        read_word(j, "false", "'false'");
        return JIN_FALSE;
    case 'n':
        read_word(j, "null", "'null'");
        return JIN_NULL;
    }
    if (c != '-' && !is_digit(c))
        return 0;
    read_number(j);
    return JIN_NUMBER;
}

static int after_value(const struct jin *j)
{
    return j->depth ? S_AFTER : S_END;
}

// The '{' or '[' that is next, opened.
static int enter(struct jin *j, int kind, int state)
{
    if (j->depth == JIN_DEPTH) {
        begin(j, j->token_line, j->token_column);
        tell(j, "nesting deeper than %d levels", JIN_DEPTH);
        stop(j);
    }
    advance(j);
    j->open[j->depth++] = (char)kind;
    j->state = state;
    return kind;
}

static int leave(struct jin *j, int kind)   // the '}' or ']' that is next
{
    advance(j);
    j->depth--;
    j->state = after_value(j);
    return kind;
}

// The value that is next; `what` names what may stand there.
static int read_value(struct jin *j, const char *what)
{
    int c = peek(j), kind;
    if (c == '{')
        return enter(j, JIN_OBJECT, S_FIRST_KEY);
    if (c == '[')
        return enter(j, JIN_ARRAY, S_FIRST_ELEMENT);
    kind = read_scalar(j, c);
    if (!kind)
        expected(j, what);
    j->state = after_value(j);
    return kind;
}

[[noreturn]] static void trailing(struct jin *j, const char *what)
{
    fault_at(j, j->comma_line, j->comma_column, what);
}

// A value: the document's, a member's or an element; or the ']' of an
// array that holds none.
static int read_element(struct jin *j)
{
    int c = peek(j);
    if (c == ']' && j->state == S_FIRST_ELEMENT)
        return leave(j, JIN_END_ARRAY);
    if (c == ']' && j->state == S_ELEMENT)
        trailing(j, "trailing ',' before ']'");
    return read_value(j, j->state == S_FIRST_ELEMENT ? "a value or ']'"
                                                     : "a value");
}

// A member's key and its ':', or the '}' of an object that holds none.
static int read_member(struct jin *j)
{
    int c = peek(j);
    if (c == '}' && j->state == S_FIRST_KEY)
        return leave(j, JIN_END_OBJECT);
    if (c == '}')
        trailing(j, "trailing ',' before '}'");
    if (c != '"')
        expected(j, j->state == S_FIRST_KEY ? "a key or '}'" : "a key");
    read_string(j);
    skip_space(j);
    if (peek(j) != ':')
        expected(j, "':' after the key");
    advance(j);
    j->state = S_MEMBER;
    return JIN_KEY;
}

// The close of what is open, after a value in it and no ','.
static int read_close(struct jin *j)
{
    int object = j->open[j->depth - 1] == JIN_OBJECT;
    if (peek(j) == (object ? '}' : ']'))
        return leave(j, object ? JIN_END_OBJECT : JIN_END_ARRAY);
    expected(j, object ? "',' or '}'" : "',' or ']'");
}

// The end of the document, after its value.
static int read_end(struct jin *j)
{
    static const char starts[] = "{[\"-0123456789tfn";
    int c = peek(j);
    if (c == NO_BYTE)
        return JIN_END;
    for (int i = 0; starts[i]; i++)
        if (c == starts[i])
            fault(j, "more than one value at the top level");
    expected(j, "the end of the document");
}

// The next token; a ',' between values is read on the way.
static int read_token(struct jin *j)
{
    skip_space(j);
    if (j->state == S_AFTER && peek(j) == ',') {
        j->comma_line = j->line;
        j->comma_column = column_of(j);
        advance(j);
        j->state = j->open[j->depth - 1] == JIN_OBJECT ? S_KEY : S_ELEMENT;
        skip_space(j);
    }
    j->token_line = j->line;
    j->token_column = column_of(j);
    j->len = 0;
    j->text[0] = 0;
    switch (j->state) {
    case S_AFTER:
        return read_close(j);
    case S_END:
        return read_end(j);
    case S_FIRST_KEY:
    case S_KEY:
        return read_member(j);
    default:
        return read_element(j);
    }
}

// }========

// {======== The usual token, read in one step

// Most tokens lie wholly in the chunk and are of the usual kinds: a key or
// a string of plain bytes, a short whole number, a bracket.  jin_read reads
// them straight from the chunk, whose NUL after the bytes read ends every
// scan; anything else (an escape, a byte past ASCII, a word, a token the
// chunk cuts, a fault) is left to read_token, from where the token begins.
// Nothing of the reading changes before the token is known, but the place
// of a ',' passed, which read_token sets again when it reads that ','.

// Past white space from p, counting the lines into *line and *line_at.  The
// export's usual white space, one space or a line end and an indentation,
// takes a step or two.
static inline const unsigned char *fast_spaces(const unsigned char *p, long *line,
                                               const unsigned char **line_at)
{
    for (;;) {
        unsigned n = spaces_at(p);
        p += n;
        if (n == 8)   // an indentation, eight spaces at a time
            continue;
        if (*p == '\n') {
            ++*line;
            *line_at = ++p;
        } else if (*p == '\t' || *p == '\r') {
            p++;
        } else {
            return p;
        }
    }
}

// The end of the string whose opening quote is at p, its closing quote,
// when only plain bytes stand between; else where it stopped.
static inline const unsigned char *fast_string(const unsigned char *p)
{
    uint64_t ends;
    for (p++;; p += 8)
        if ((ends = plain_ends(jin_word(p))) != 0)
            return p + __builtin_ctzll(ends) / 8;
}

// A whole number of up to nine digits at p: where it ends, its value in *v;
// 0 for any other number.
static inline const unsigned char *fast_number(const unsigned char *p, long *v)
{
    const unsigned char *start;
    int minus = *p == '-';
    unsigned long n = 0;   // wraps on a long run of digits, which is not taken
    unsigned d;
    p += minus;
    start = p;
    if (*p == '0' && p[1] - (unsigned)'0' < 10)
        return 0;
    while ((d = *p - (unsigned)'0') < 10) {   // the chunk's NUL ends the run
        n = n * 10 + d;
        p++;
    }
    if (p == start || p - start >= 10 || *p == '.' || *p == 'e' || *p == 'E')
        return 0;
    *v = minus ? -(long)n : (long)n;
    return p;
}

// `n` bytes from `from` into the token's text, eight at a time: the chunk
// has room past its bytes, and the text past any string the chunk holds.
static inline void fast_copy(struct jin *j, const unsigned char *from, unsigned long n)
{
    for (unsigned long i = 0; i < n; i += 8)
        memcpy(j->text + i, from + i, 8);
    j->text[n] = 0;
    j->len = n;
}

// A key's value, read with it: its text and place into the token.
static int take_ahead(struct jin *j)
{
    int kind = j->ahead;
    const unsigned char *p = j->chunk + j->ahead_at;
    unsigned long n = j->ahead_end - j->ahead_at;
    j->ahead = 0;
    j->token_column = (long)(j->base + j->ahead_at - j->line_start) + 1;
    j->at = j->ahead_end;
    j->kind = kind;
    j->state = after_value(j);
    if (kind == JIN_STRING) {
        fast_copy(j, p + 1, n - 2);
    } else if (kind == JIN_NUMBER) {
        fast_copy(j, p, n);
        j->number = j->ahead_number;
        j->whole = 1;
    } else {
        j->len = 0;
        j->text[0] = 0;
    }
    return kind;
}

// Whether the value after the key that ends at `q` is a string, a number or
// a word that lies wholly in the chunk: then it is read with the key.
static void look_ahead(struct jin *j, const unsigned char *q, const unsigned char *end)
{
    const unsigned char *r;
    long v;
    if (*q == ' ')
        q++;
    if (*q == '"') {
        if (*(r = fast_string(q)) != '"' || r >= end)
            return;
        j->ahead = JIN_STRING;
        r++;
    } else if (*q == '-' || (byte_class[*q] & DIGIT_BYTE)) {
        if (!(r = fast_number(q, &v)) || r >= end)
            return;
        j->ahead = JIN_NUMBER;
        j->ahead_number = v;
    } else if (q + 5 <= end && memcmp(q, "null", 4) == 0) {
        j->ahead = JIN_NULL;
        r = q + 4;
    } else {
        return;
    }
    j->ahead_at = (unsigned long)(q - j->chunk);
    j->ahead_end = (unsigned long)(r - j->chunk);
}

int jin_read(struct jin *j)
{
    const unsigned char *chunk = j->chunk, *end = chunk + j->filled, *line_at = 0;
    const unsigned char *p = chunk + j->at, *q;
    long line = j->line, v = 0;
    int state = j->state, kind;
    if (j->ahead)
        return take_ahead(j);
    if (state == S_AFTER) {
        if (*p != ',') {   // the close, on a line of its own
            p = fast_spaces(p, &line, &line_at);
            if (*p != '}' && *p != ']')
                goto slowly;
        } else {           // the place of a trailing ',', should one follow
            j->comma_line = line;
            j->comma_column = (long)(j->base + j->at - j->line_start) + 1;
            state = j->open[j->depth - 1] == JIN_OBJECT ? S_KEY : S_ELEMENT;
            p++;
        }
    }
    p = fast_spaces(p, &line, &line_at);
    if (p >= end)
        goto slowly;
    switch (state) {
    case S_AFTER:   // the close of what is open, right after its last value
        if (*p != (j->open[j->depth - 1] == JIN_OBJECT ? '}' : ']'))
            goto slowly;
        kind = *p == '}' ? JIN_END_OBJECT : JIN_END_ARRAY;
        q = p + 1;
        break;
    case S_FIRST_KEY:
    case S_KEY:
        if (*p == '}' && state == S_FIRST_KEY) {
            kind = JIN_END_OBJECT;
            q = p + 1;
            break;
        }
        if (*p != '"' || *(q = fast_string(p)) != '"' || q[1] != ':')   // the export's "key":
            goto slowly;
        kind = JIN_KEY;
        q += 2;
        break;
    case S_END:
        goto slowly;
    default:   // a value
        if (*p == '"') {
            if (*(q = fast_string(p)) != '"')
                goto slowly;
            kind = JIN_STRING;
            q++;
        } else if (*p == '-' || (byte_class[*p] & DIGIT_BYTE)) {
            if (!(q = fast_number(p, &v)) || q >= end)
                goto slowly;
            kind = JIN_NUMBER;
        } else if ((*p == '{' || *p == '[') && j->depth < JIN_DEPTH) {
            kind = *p == '{' ? JIN_OBJECT : JIN_ARRAY;
            q = p + 1;
        } else if (*p == ']' && state == S_FIRST_ELEMENT) {
            kind = JIN_END_ARRAY;
            q = p + 1;
        } else if (p + 5 <= end && memcmp(p, "null", 4) == 0) {
            kind = JIN_NULL;
            q = p + 4;
        } else if (p + 5 <= end && memcmp(p, "true", 4) == 0) {
            kind = JIN_TRUE;
            q = p + 4;
        } else if (p + 6 <= end && memcmp(p, "false", 5) == 0) {
            kind = JIN_FALSE;
            q = p + 5;
        } else {
            goto slowly;
        }
        break;
    }
    if (q > end)
        goto slowly;
    // The token is read: the reading moves past it.
    j->token_line = j->line = line;
    if (line_at)
        j->line_start = j->base + (unsigned long)(line_at - chunk);
    j->token_column = (long)(j->base + (unsigned long)(p - chunk) - j->line_start) + 1;
    j->at = (unsigned long)(q - chunk);
    j->kind = kind;
    switch (kind) {
    case JIN_KEY:
        fast_copy(j, p + 1, (unsigned long)(q - p) - 3);
        j->state = S_MEMBER;
        look_ahead(j, q, end);
        return kind;
    case JIN_STRING:
        fast_copy(j, p + 1, (unsigned long)(q - p) - 2);
        break;
    case JIN_NUMBER:
        fast_copy(j, p, (unsigned long)(q - p));
        j->number = v;
        j->whole = 1;
        break;
    case JIN_OBJECT:
    case JIN_ARRAY:
        j->len = 0;
        j->text[0] = 0;
        j->open[j->depth++] = (char)kind;
        j->state = kind == JIN_OBJECT ? S_FIRST_KEY : S_FIRST_ELEMENT;
        return kind;
    case JIN_END_OBJECT:
    case JIN_END_ARRAY:
        j->len = 0;
        j->text[0] = 0;
        j->depth--;
        break;
    default:   // true, false, null
        j->len = 0;
        j->text[0] = 0;
        break;
    }
    j->state = after_value(j);
    return kind;
slowly:
    if (j->kind == JIN_END)
        return j->kind;
    j->kind = read_token(j);
    if (j->failed)   // the token may have been cut short
        read_fault(j);
    return j->kind;
}

// }========

void jin_open(struct jin *j, FILE *f)
{
    if (!byte_class[(unsigned char)'0'])
        classify();
    j->f = f;
    j->at = j->filled = 0;
    j->ended = j->read_error = j->failed = 0;
    j->line = 1;
    j->base = j->line_start = 0;
    j->token_line = j->token_column = 1;
    j->comma_line = j->comma_column = 1;
    j->state = S_TOP;
    j->depth = 0;
    j->kind = 0;
    j->text[0] = 0;
    j->len = 0;
    j->number = 0;
    j->whole = 0;
    j->message[0] = 0;
    j->chunk[0] = 0;   // nothing read: the fast path leaves it to read_token
    j->ahead = 0;
}

int jin_next(struct jin *j)
{
    if (j->kind == JIN_END || j->kind == JIN_ERROR)
        return j->kind;
    if (setjmp(j->fault))
        return JIN_ERROR;
    j->kind = read_token(j);
    if (j->failed)   // the token may have been cut short
        read_fault(j);
    return j->kind;
}


int jin_pass(struct jin *j)
{
    int kind, depth;
    if (j->kind == JIN_KEY)
        jin_read(j);
    kind = j->kind;
    if (kind != JIN_OBJECT && kind != JIN_ARRAY)
        return kind;
    depth = j->depth;
    while (j->depth >= depth)
        jin_read(j);
    return kind;
}

// Reads tokens until fewer than `depth` objects and arrays are open, under
// one setjmp for them all: most of a document that is skipped is skipped
// here.  Returns 0, or 1 after a fault.
static int skip_tokens(struct jin *j, int depth)
{
    if (setjmp(j->fault))
        return 1;
    while (j->depth >= depth) {
        j->kind = read_token(j);
        if (j->failed)
            read_fault(j);
    }
    return 0;
}

// Reads on until the object or array that the last token opened is closed.
static int skip_open(struct jin *j)
{
    int kind = j->kind;
    return skip_tokens(j, j->depth) ? JIN_ERROR : kind;
}

int jin_skip(struct jin *j)
{
    if (j->kind == JIN_KEY && jin_next(j) == JIN_ERROR)
        return JIN_ERROR;
    if (j->kind == JIN_OBJECT || j->kind == JIN_ARRAY)
        return skip_open(j);
    return j->kind;
}

long jin_line(const struct jin *j)
{
    return j->token_line;
}

long jin_column(const struct jin *j)
{
    return j->token_column;
}
