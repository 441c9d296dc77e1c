#include "output.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

#define STAGE_SIZE 256   // what a filter takes in before it escapes it

FILE *outfile;
const char *outname;

static char buffer[OUTBUF_SIZE];
char *out_ptr = buffer;
unsigned long out_used;
unsigned long out_room = OUTBUF_SIZE;
static int error;   // errno of the first failed write, or 0

// The filter: its kind (0 for none), its stage, and the buffer's fill
// while the stage stands in front of it.
static int filter;
static char stage[STAGE_SIZE];
static unsigned long buffer_used;
static long positions, limit;
static int cutting, cut;
static char *captured;                    // FILTER_CAPTURE's buffer
static unsigned long captured_used, captured_size;

void out_open(FILE *f, const char *name)
{
    outfile = f;
    outname = name;
    out_ptr = buffer;
    out_used = 0;
    out_room = OUTBUF_SIZE;
    error = 0;
    filter = 0;
}

static void write_buffer(unsigned long n)
{
    if (n && !error && fwrite(buffer, 1, n, outfile) != n)
        error = errno ? errno : EIO;
}

// What a filter writes for c, which is not plain: its escape.
static void escape(int c, int kind)
{
    static const char hex[] = "0123456789abcdef";
    if (c == '"' || c == '\\') {
        out_char('\\');
        out_char(c);
    } else if (c == '\n') {
        out_bytes("\\n", 2);
    } else if (kind == FILTER_DOT) {
        out_char(' ');   // a label has no other control codes
    } else if (c == '\t' || c == '\r') {
        out_bytes(c == '\t' ? "\\t" : "\\r", 2);
    } else {
        out_bytes("\\u00", 4);
        out_char(hex[c >> 4]);
        out_char(hex[c & 15]);
    }
}

// Whether c passes a filter as it is.
static int plain(int c)
{
    return c >= 32 && c != '"' && c != '\\';
}

// The stage into the capture's buffer; past its end the bytes are lost.
static void capture_stage(void)
{
    for (unsigned long i = 0; i < out_used; i++) {
        if (captured_used < captured_size)
            captured[captured_used] = stage[i];
        captured_used++;
    }
    out_used = 0;
}

// The stage through the filter into the buffer behind it, which the usual
// routines write to meanwhile.  A UTF-8 continuation byte goes with the
// character it continues, so a cut never splits one.  Without a limit,
// runs of plain characters are copied whole.
static void filter_stage(void)
{
    unsigned long n = out_used;
    int kind = filter;
    if (kind == FILTER_CAPTURE) {
        capture_stage();
        return;
    }
    filter = 0;
    out_ptr = buffer;
    out_used = buffer_used;
    out_room = OUTBUF_SIZE;
    for (unsigned long i = 0; i < n; i++) {
        int c = (unsigned char)stage[i];
        if (limit < 0 && plain(c)) {
            unsigned long run = i;
            while (run < n && plain((unsigned char)stage[run]))
                run++;
            out_bytes(stage + i, run - i);
            i = run - 1;
            continue;
        }
        if ((c & 0xC0) != 0x80) {
            cutting = limit >= 0 && positions >= limit;
            positions++;
        }
        if (cutting)
            cut = 1;
        else if (plain(c) || c >= 128)
            out_char(c);
        else
            escape(c, kind);
    }
    buffer_used = out_used;
    filter = kind;
    out_ptr = stage;
    out_used = 0;
    out_room = STAGE_SIZE;
}

void out_drain(void)
{
    if (filter) {
        filter_stage();
        return;
    }
    write_buffer(out_used);
    out_used = 0;
}

void out_filter(int kind, long most)
{
    buffer_used = out_used;
    out_ptr = stage;
    out_used = 0;
    out_room = STAGE_SIZE;
    filter = kind;
    positions = 0;
    limit = most;
    cutting = cut = 0;
}

int out_unfilter(void)
{
    if (!filter)
        return 0;
    filter_stage();
    filter = 0;
    out_ptr = buffer;
    out_used = buffer_used;
    out_room = OUTBUF_SIZE;
    return cut;
}

void out_more(const char *s, unsigned long n)
{
    while (n > 0) {
        unsigned long room = out_room - out_used;
        unsigned long k = n < room ? n : room;
        memcpy(out_ptr + out_used, s, k);
        out_used += k;
        s += k;
        n -= k;
        if (out_used == out_room)
            out_drain();
    }
}

void out_spaces(int n)
{
    while (n > 0) {
        unsigned long room = out_room - out_used;
        unsigned long k = (unsigned long)n < room ? (unsigned long)n : room;
        memset(out_ptr + out_used, ' ', k);
        out_used += k;
        n -= (int)k;
        if (out_used == out_room)
            out_drain();
    }
}

void out_unsigned(unsigned long v)
{
    char digits[24];
    int n = sizeof digits;
    do {
        digits[--n] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    out_bytes(digits + n, sizeof digits - (unsigned long)n);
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
        if (s[i] == POUND_BYTE)
            out_bytes(POUND_UTF8, 2);
        else
            out_char(s[i]);
    }
    if (left)
        out_spaces(width - len);
}

static const char hex_digits[] = "0123456789abcdef";

// "%04x" of an address below 65536: most of what the listing writes.
static int put_address(unsigned long v)
{
    char *d;
    if (v > 0xFFFF || out_used + 4 > out_room)
        return 0;
    d = out_ptr + out_used;
    d[0] = hex_digits[v >> 12];
    d[1] = hex_digits[(v >> 8) & 15];
    d[2] = hex_digits[(v >> 4) & 15];
    d[3] = hex_digits[v & 15];
    out_used += 4;
    return 1;
}

static void put_number(unsigned long v, int negative, int hex, int width,
                       int left, int zero)
{
    char digits[24];
    int n = 0, room;
    if (hex && zero && width == 4 && put_address(v))
        return;
    do {
        digits[n++] = hex ? hex_digits[v & 15] : (char)('0' + v % 10);
        v = hex ? v >> 4 : v / 10;
    } while (v);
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

static void put_signed(long v, int width, int left, int zero)
{
    unsigned long m = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
    put_number(m, v < 0, 0, width, left, zero);
}

// A conversion's flags, width, precision and length, read from *p.
struct conversion {
    int left, zero, width, precision, wide;
};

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

static void convert(const char **p, va_list *ap)
{
    struct conversion f = read_conversion(p, ap);
    switch (*(*p)++) {
    case 'd':
        put_signed(f.wide ? va_arg(*ap, long) : va_arg(*ap, int), f.width,
                   f.left, f.zero);
        break;
    case 'u':
    case 'x':
        put_number(f.wide ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned),
                   0, (*p)[-1] == 'x', f.width, f.left, f.zero);
        break;
    case 'c': {
        char c = (char)va_arg(*ap, int);
        put_padded(&c, 1, f.width, f.left);
        break;
    }
    case 's': {
        const char *s = va_arg(*ap, const char *);
        int len = 0;
        while (s[len] && (f.precision < 0 || len < f.precision))
            len++;
        put_padded(s, len, f.width, f.left);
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

const char *control_escape(int c, char *buf)
{
    c &= 0xFF;
    if (c >= 32 && c != 127)
        return 0;
    buf[0] = '\\';
    buf[1] = c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : 'x';
    buf[2] = 0;
    if (buf[1] == 'x') {
        buf[2] = hex_digits[c >> 4];
        buf[3] = hex_digits[c & 15];
        buf[4] = 0;
    }
    return buf;
}

void out_escaped(const char *s)
{
    char buf[ESCAPE_SIZE];
    for (; *s; s++) {
        const char *e = control_escape(*s, buf);
        if (e)
            out_str(e);
        else
            out_char(*s);
    }
}

int out_flush(void)
{
    out_unfilter();
    out_drain();
    if (outfile && !error && fflush(outfile) != 0)
        error = errno ? errno : EIO;
    if (outfile && !error && ferror(outfile))
        error = EIO;
    return error;
}

void out_capture(char *into, unsigned long size)
{
    out_filter(FILTER_CAPTURE, NO_LIMIT);
    captured = into;
    captured_used = 0;
    captured_size = size;
}

long out_uncapture(void)
{
    out_unfilter();
    return captured_used <= captured_size ? (long)captured_used : -1;
}
