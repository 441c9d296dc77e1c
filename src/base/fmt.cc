#include "fmt.h"

#include <string.h>

#include "output.h"

static const char digit_chars[] = "0123456789abcdef";

char *digits_of(unsigned long v, unsigned base, int least, char *end)
{
    char *p = end;
    char *first = end - (least < 1 ? 1 : least < DIGITS_SIZE ? least : DIGITS_SIZE - 1);
    if (base == 16) {
        do {
            *--p = digit_chars[v & 15];
            v >>= 4;
        } while (v || p > first);
    } else {
        do {   // a constant divisor: no division made
            *--p = (char)('0' + v % 10);
            v /= 10;
        } while (v || p > first);
    }
    return p;
}

// {======== The sink

static void put(struct sink *s, const char *p, unsigned long n)
{
    if (!s->text && n == 1) {
        out_char(*p);
        return;
    }
    if (!s->text) {
        out_bytes(p, n);
        return;
    }
    if (n > s->size - 1 - s->used)
        n = s->size - 1 - s->used;   // cut: the rest is lost
    memcpy(s->text + s->used, p, n);
    s->used += n;
}

static void pad(struct sink *s, char c, int n)
{
    if (n <= 0)
        return;
    if (!s->text && c == ' ') {
        out_spaces(n);
        return;
    }
    for (; n > 0; n--)
        put(s, &c, 1);
}

// Decoded text: the pound sign's one position is two bytes.
static void put_decoded(struct sink *s, const char *p, unsigned long n)
{
    const char *end = p + n;
    while (p < end) {
        const char *run = p;
        while (p < end && *p != POUND_BYTE)
            p++;
        put(s, run, (unsigned long)(p - run));
        if (p < end) {
            put(s, POUND_UTF8, 2);
            p++;
        }
    }
}

static void put_escaped(struct sink *s, const char *p, unsigned long n)
{
    char buf[ESCAPE_SIZE];
    for (unsigned long i = 0; i < n; i++) {
        const char *e = control_escape(p[i], buf);
        if (e)
            put(s, e, strlen(e));
        else
            put(s, p + i, 1);
    }
}

void sink_put(struct sink *s, const char *p, unsigned long n)
{
    if (s->show == SHOW_DECODED)
        put_decoded(s, p, n);
    else if (s->show == SHOW_ESCAPED)
        put_escaped(s, p, n);
    else
        put(s, p, n);
}

// }========

// {======== The conversions

// A conversion's flags, width, precision and length.
struct conversion {
    int left, zero, width, precision, wide;
};

static int read_count(const char **p, va_list *ap)
{
    int n = 0;
    if (**p == '*') {
        (*p)++;
        return va_arg(*ap, int);
    }
    while (**p >= '0' && **p <= '9')
        n = n * 10 + (*(*p)++ - '0');
    return n;
}

static struct conversion read_conversion(const char **p, va_list *ap)
{
    struct conversion f = { 0, 0, 0, -1, 0 };
    for (;; (*p)++) {
        if (**p == '-')
            f.left = 1;
        else if (**p == '0')
            f.zero = 1;
        else
            break;
    }
    f.width = read_count(p, ap);
    if (**p == '.') {
        (*p)++;
        f.precision = read_count(p, ap);
    }
    if (**p == 'l') {
        (*p)++;
        f.wide = 1;
    }
    return f;
}

// `n` characters at p, shown, in the conversion's width.
static void put_field(struct sink *s, const struct conversion *f, const char *p,
                      unsigned long n)
{
    int room = f->width - (int)n;
    if (!f->left)
        pad(s, ' ', room);
    sink_put(s, p, n);
    if (f->left)
        pad(s, ' ', room);
}

// "%04x" of an address into the output's buffer: most of what the listing
// writes.  0 when it takes the usual way.
static int put_address(struct sink *s, const struct conversion *f, unsigned long v,
                       int conversion)
{
    if (s->text || conversion != 'x' || !f->zero || f->left || f->width != 4 || v > 0xFFFF
        || out_room - out_used < 4)
        return 0;
    digits_of(v, 16, 4, out_ptr + out_used + 4);
    out_used += 4;
    return 1;
}

static void put_number(struct sink *s, const struct conversion *f, unsigned long v,
                       int negative, int conversion)
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    int fill = f->zero && !f->left;   // 0s, not spaces, up to the width
    char *d = digits_of(v, conversion == 'd' || conversion == 'u' ? 10 : 16,
                        fill ? f->width - negative : 1, end);
    int room;
    if (conversion == 'X')
        for (char *c = d; c < end; c++)
            if (*c >= 'a')
                *c = (char)(*c - 'a' + 'A');
    if (negative)
        *--d = '-';   // digits_of leaves it room
    room = f->width - (int)(end - d);
    if (!fill && !f->left)
        pad(s, ' ', room);
    if (fill && negative)
        put(s, d++, 1);   // a width past the 0s digits_of writes: the sign first
    if (fill)
        pad(s, '0', room);
    put(s, d, (unsigned long)(end - d));
    if (f->left)
        pad(s, ' ', room);
}

static void put_signed(struct sink *s, const struct conversion *f, long v)
{
    unsigned long m = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
    put_number(s, f, m, v < 0, 'd');
}

static void put_text(struct sink *s, const struct conversion *f, const char *t)
{
    unsigned long n = 0;
    while (t[n] && (f->precision < 0 || n < (unsigned long)f->precision))
        n++;
    put_field(s, f, t, n);
}

// The conversion after a '%' at *p.
static void convert(struct sink *s, const char **p, va_list *ap)
{
    struct conversion f = read_conversion(p, ap);
    int conversion = **p;
    if (!conversion)
        return;   // a format that ends in "%"
    (*p)++;
    if (conversion == 'd') {
        put_signed(s, &f, f.wide ? va_arg(*ap, long) : va_arg(*ap, int));
    } else if (conversion == 'u' || conversion == 'x' || conversion == 'X') {
        unsigned long v = f.wide ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned);
        if (!put_address(s, &f, v, conversion))
            put_number(s, &f, v, 0, conversion);
    } else if (conversion == 'c') {
        char c = (char)va_arg(*ap, int);
        put_field(s, &f, &c, 1);
    } else if (conversion == 's') {
        put_text(s, &f, va_arg(*ap, const char *));
    } else {   // "%%"
        char c = (char)conversion;
        put(s, &c, 1);
    }
}

// }========

void sink_vfmt(struct sink *s, const char *fmt, va_list ap)
{
    va_list args;
    va_copy(args, ap);
    while (*fmt) {
        const char *run = fmt;
        while (*fmt && *fmt != '%')
            fmt++;
        put(s, run, (unsigned long)(fmt - run));
        if (*fmt) {
            fmt++;
            convert(s, &fmt, &args);
        }
    }
    va_end(args);
    if (s->text)
        s->text[s->used] = 0;
}

void text_vadd(char *into, unsigned long size, const char *fmt, va_list ap)
{
    struct sink s = { into, 0, size, SHOW_PLAIN };
    s.used = strlen(into);
    if (s.used > size - 1)
        s.used = size - 1;   // a text past its room is cut there
    sink_vfmt(&s, fmt, ap);
}

void text_add(char *into, unsigned long size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    text_vadd(into, size, fmt, ap);
    va_end(ap);
}

void text_fmt(char *into, unsigned long size, const char *fmt, ...)
{
    va_list ap;
    into[0] = 0;
    va_start(ap, fmt);
    text_vadd(into, size, fmt, ap);
    va_end(ap);
}
