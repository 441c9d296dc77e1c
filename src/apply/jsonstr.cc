// The JSON reader's strings: a string's text unescaped into the token, its
// characters checked as UTF-8, its "\u" escapes and their surrogate pairs
// turned into the characters they stand for.
#include "jsontok.h"

#include <string.h>

static void put(struct jin *j, int c)   // one byte of a string's text
{
    if (j->len == JIN_STRING_MAX)
        json_too_long(j, "string");
    j->text[j->len++] = (char)c;
}

// The next byte of a string; the string is unterminated when there is none.
static int string_byte(struct jin *j)
{
    int c = peek(j);
    if (c == NO_BYTE)
        json_fault(j, "unterminated string");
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
        json_too_long(j, "string");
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
        json_fault_at(j, line, column, "invalid UTF-8 in a string");
    for (;;) {
        put(j, c);
        advance(j);
        if (n-- == 0)
            return;
        c = string_byte(j);
        if (c < lo || c > hi)
            json_fault_at(j, line, column, "invalid UTF-8 in a string");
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
            json_fault_at(j, line, column, "bad escape: '\\u' needs four hex digits");
        v = v * 16 + (unsigned long)d;
        advance(j);
    }
    return v;
}

[[noreturn]] static void unpaired(struct jin *j, long line, long column,
                                  unsigned long code)
{
    json_begin_fault(j, line, column);
    json_tell(j, "unpaired surrogate \\u%04lX", code);
    json_stop(j);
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
    json_begin_fault(j, line, column);
    json_tell(j, "bad escape: '\\' followed by %s", json_shown_byte(c));
    json_stop(j);
}

[[noreturn]] static void control(struct jin *j, int c)
{
    json_begin_fault(j, j->line, column_of(j));
    json_tell(j, "control character 0x%02X in a string", c);
    json_stop(j);
}

// The end of the run of plain bytes from `at` in the chunk.
static unsigned long plain_run(const struct jin *j, unsigned long at)
{
    while (at + 8 <= j->filled) {
        if (plain_ends(jin_word(j->chunk + at)))
            break;
        at += 8;
    }
    while (at < j->filled && (byte_class[j->chunk[at]] & PLAIN_BYTE))
        at++;
    return at;
}

void json_read_string(struct jin *j)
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
