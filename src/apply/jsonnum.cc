// The JSON reader's numbers: a number's text checked against the grammar
// and kept as written, and its value when it is a whole number that fits
// a long, however it is written ("2.0", "2e0", "20e-1").
#include "jsontok.h"

#include <limits.h>
#include <string.h>


// The size of LONG_MIN: no whole number that fits a long is larger.
#define LONG_LIMIT ((unsigned long)LONG_MAX + 1)
// Where an exponent stops counting: far past the most that the digits of a
// number held can make up for, and ten times it still fits a long.
#define EXPONENT_CAP (4L * JIN_STRING_MAX)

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
        json_too_long(j, "number");
    j->text[j->len++] = (char)j->chunk[j->at];
    advance(j);
}

static void keep_digits(struct jin *j, const char *what)   // at least one
{
    if (!is_digit(peek(j)))
        json_expected(j, what);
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

void json_read_number(struct jin *j)
{
    if (j->at < j->filled && read_short_number(j))
        return;
    if (peek(j) == '-')
        keep(j);
    if (peek(j) == '0') {
        keep(j);
        if (is_digit(peek(j)))
            json_fault(j, "leading zero in a number");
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
