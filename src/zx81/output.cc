#include "output.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

FILE *outfile;
const char *outname;

static char buf[OUTBUF_SIZE];
static unsigned long used;
static int error;   // errno of the first failed write, or 0

void out_open(FILE *f, const char *name)
{
    outfile = f;
    outname = name;
    used = 0;
    error = 0;
}

static void drain(void)
{
    if (used && !error && fwrite(buf, 1, used, outfile) != used)
        error = errno ? errno : EIO;
    used = 0;
}

void out_bytes(const char *s, unsigned long n)
{
    while (n > 0) {
        unsigned long room = OUTBUF_SIZE - used;
        unsigned long k = n < room ? n : room;
        memcpy(buf + used, s, k);
        used += k;
        s += k;
        n -= k;
        if (used == OUTBUF_SIZE)
            drain();
    }
}

void out_str(const char *s)
{
    out_bytes(s, strlen(s));
}

void out_char(int c)
{
    if (used == OUTBUF_SIZE)
        drain();
    buf[used++] = (char)c;
}

void out_spaces(int n)
{
    while (n-- > 0)
        out_char(' ');
}

// One position of decoded text.
static void put_position(char c)
{
    if (c == POUND_BYTE)
        out_bytes(POUND_UTF8, 2);
    else
        out_char(c);
}

static void put_padded(const char *s, int len, int width, int left)
{
    int i;
    if (!left)
        out_spaces(width - len);
    for (i = 0; i < len; i++)
        put_position(s[i]);
    if (left)
        out_spaces(width - len);
}

static void put_number(unsigned long v, int negative, unsigned base, int width,
                       int left, int zero)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v % base];
        v /= base;
    } while (v);
    if (zero && !left) {
        int pad = width - n - negative;
        while (pad-- > 0)
            digits[n++] = '0';
    }
    if (negative)
        digits[n++] = '-';
    if (!left)
        out_spaces(width - n);
    for (int i = n - 1; i >= 0; i--)
        out_char(digits[i]);
    if (left)
        out_spaces(width - n);
}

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

static void convert(const char **p, va_list *ap)
{
    int left = 0, zero = 0, width, precision = -1;
    for (;; (*p)++) {
        if (**p == '-')
            left = 1;
        else if (**p == '0')
            zero = 1;
        else
            break;
    }
    width = read_count(p, ap);
    if (**p == '.') {
        (*p)++;
        precision = read_count(p, ap);
    }
    switch (*(*p)++) {
    case 'd': {
        int v = va_arg(*ap, int);
        unsigned long m = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
        put_number(m, v < 0, 10, width, left, zero);
        break;
    }
    case 'x':
        put_number(va_arg(*ap, unsigned), 0, 16, width, left, zero);
        break;
    case 'c': {
        char c = (char)va_arg(*ap, int);
        put_padded(&c, 1, width, left);
        break;
    }
    case 's': {
        const char *s = va_arg(*ap, const char *);
        int len = 0;
        while (s[len] && (precision < 0 || len < precision))
            len++;
        put_padded(s, len, width, left);
        break;
    }
    default:   // "%%"
        out_char('%');
        break;
    }
}

void out_fmt(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    while (*fmt) {
        const char *run = fmt;
        while (*fmt && *fmt != '%')
            fmt++;
        out_bytes(run, (unsigned long)(fmt - run));
        if (*fmt == '%') {
            fmt++;
            convert(&fmt, &ap);
        }
    }
    va_end(ap);
}

int out_flush(void)
{
    drain();
    if (outfile && !error && fflush(outfile) != 0)
        error = errno ? errno : EIO;
    if (outfile && !error && ferror(outfile))
        error = EIO;
    return error;
}
