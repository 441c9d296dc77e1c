#include "output.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

FILE *outfile;
const char *outname;

char out_buf[OUTBUF_SIZE];
unsigned long out_used;
static int error;   // errno of the first failed write, or 0

void out_open(FILE *f, const char *name)
{
    outfile = f;
    outname = name;
    out_used = 0;
    error = 0;
}

void out_drain(void)
{
    if (out_used && !error && fwrite(out_buf, 1, out_used, outfile) != out_used)
        error = errno ? errno : EIO;
    out_used = 0;
}

void out_bytes(const char *s, unsigned long n)
{
    if (n <= OUTBUF_SIZE - out_used) {   // the usual case: it fits
        memcpy(out_buf + out_used, s, n);
        out_used += n;
        return;
    }
    while (n > 0) {
        unsigned long room = OUTBUF_SIZE - out_used;
        unsigned long k = n < room ? n : room;
        memcpy(out_buf + out_used, s, k);
        out_used += k;
        s += k;
        n -= k;
        if (out_used == OUTBUF_SIZE)
            out_drain();
    }
}

void out_str(const char *s)
{
    while (*s)
        out_char(*s++);
}

void out_spaces(int n)
{
    while (n > 0) {
        unsigned long room = OUTBUF_SIZE - out_used;
        unsigned long k = (unsigned long)n < room ? (unsigned long)n : room;
        memset(out_buf + out_used, ' ', k);
        out_used += k;
        n -= (int)k;
        if (out_used == OUTBUF_SIZE)
            out_drain();
    }
}

static void zeros(int n)
{
    while (n-- > 0)
        out_char('0');
}

// Decoded text: the pound sign's one position is two bytes.
static void put_padded(const char *s, int len, int width, int left)
{
    if (!left)
        out_spaces(width - len);
    for (int i = 0; i < len; i++) {
        if (s[i] == POUND_BYTE) {
            out_char(POUND_UTF8[0]);
            out_char(POUND_UTF8[1]);
        } else {
            out_char(s[i]);
        }
    }
    if (left)
        out_spaces(width - len);
}

static void put_number(unsigned long v, int negative, int hex, int width,
                       int left, int zero)
{
    char digits[24];
    int n = 0, room;
    if (hex && zero && width == 4 && v <= 0xFFFF && out_used + 4 <= OUTBUF_SIZE) {
        char *d = out_buf + out_used;   // "%04x": every address in the listing
        d[0] = "0123456789abcdef"[v >> 12];
        d[1] = "0123456789abcdef"[(v >> 8) & 15];
        d[2] = "0123456789abcdef"[(v >> 4) & 15];
        d[3] = "0123456789abcdef"[v & 15];
        out_used += 4;
        return;
    }
    if (hex) {
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
    } else {
        do {
            digits[n++] = (char)('0' + v % 10);
            v /= 10;
        } while (v);
    }
    room = width - n - negative;
    if (!left && !zero)
        out_spaces(room);
    if (negative)
        out_char('-');
    if (!left && zero)
        zeros(room);
    while (n > 0)
        out_char(digits[--n]);
    if (left)
        out_spaces(room);
}

void out_text(const char *s)
{
    while (*s) {
        const char *run = s;
        while (*s && *s != POUND_BYTE)
            s++;
        out_bytes(run, (unsigned long)(s - run));
        if (*s == POUND_BYTE) {
            out_bytes(POUND_UTF8, 2);
            s++;
        }
    }
}

void out_field(const char *s, int width)
{
    int len = 0;
    while (len < width && s[len])
        len++;
    put_padded(s, len, width, 1);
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
        put_number(m, v < 0, 0, width, left, zero);
        break;
    }
    case 'x':
        put_number(va_arg(*ap, unsigned), 0, 1, width, left, zero);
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
        if (*fmt != '%') {
            out_char(*fmt++);
            continue;
        }
        fmt++;
        convert(&fmt, &ap);
    }
    va_end(ap);
}

int out_flush(void)
{
    out_drain();
    if (outfile && !error && fflush(outfile) != 0)
        error = errno ? errno : EIO;
    if (outfile && !error && ferror(outfile))
        error = EIO;
    return error;
}
