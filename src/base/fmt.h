// The program's one formatter: the printf conversions that its formats
// use, written into a sink, which is the output or a text of fixed size cut
// to fit.  Its digit writer makes every number the program writes out.
#ifndef ZANDRIFT_BASE_FMT_H
#define ZANDRIFT_BASE_FMT_H

#include <stdarg.h>

// Room for the digits of any unsigned long, 20 in 64 bits, with a sign and
// a NUL to spare.
#define DIGITS_SIZE 24

// The digits of `v` in base 10 or 16 (lower-case), at least `least` of them
// with 0s in front (no more than DIGITS_SIZE - 1), written so that the last
// stands just before `end`; returns where the first stands.  No NUL.
char *digits_of(unsigned long v, unsigned base, int least, char *end);

// How a sink writes the argument of %s and %c.
#define SHOW_PLAIN 0     // as it is
#define SHOW_DECODED 1   // decoded text: POUND_BYTE written as POUND_UTF8
#define SHOW_ESCAPED 2   // control codes as control_escape writes them, so
                         // that a name from outside keeps a message one line

// Where a format's text goes.
struct sink {
    char *text;           // the text, NUL-ended; 0: the output instead
    unsigned long used;   // its bytes before the NUL
    unsigned long size;   // its room (1 or more): size - 1 bytes are kept
    int show;             // SHOW_...
};

// Writes the `n` characters at `p` to `s` as it shows an argument.  A text
// sink keeps what fits, without a NUL.
void sink_put(struct sink *s, const char *p, unsigned long n);

// Writes to `s` as printf writes, for the flags "-" and "0", a width and,
// for %s, a precision (digits or "*"), the length "l" for d, u, x and X,
// and the conversions d, u, x, X, c, s and %%.  Widths and the precision
// count the characters of the argument, however the sink shows them.  A
// text sink keeps what fits and ends it with a NUL.
void sink_vfmt(struct sink *s, const char *fmt, va_list ap);

// The text `into`, of `size` bytes, formatted anew (text_fmt) or with the
// format's text appended (text_add, text_vadd); what does not fit is cut.
// Arguments are shown as they are.
void text_fmt(char *into, unsigned long size, const char *fmt, ...);
void text_add(char *into, unsigned long size, const char *fmt, ...);
void text_vadd(char *into, unsigned long size, const char *fmt, va_list ap);

#endif
