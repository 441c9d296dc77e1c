#include "output.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>

#include "fmt.h"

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
        char code[6] = "\\u00";   // and two hexadecimal digits
        digits_of((unsigned long)c, 16, 2, code + 6);
        out_bytes(code, 6);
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
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    char *d = digits_of(v, 10, 1, end);
    out_bytes(d, (unsigned long)(end - d));
}

void out_fmt(const char *fmt, ...)
{
    struct sink s = { 0, 0, 0, SHOW_DECODED };
    va_list ap;
    va_start(ap, fmt);
    sink_vfmt(&s, fmt, ap);
    va_end(ap);
}

// `s` into the output, shown as `show` says.
static void out_shown_text(int show, const char *s)
{
    struct sink k = { 0, 0, 0, show };
    sink_put(&k, s, strlen(s));
}

void out_text(const char *s)
{
    out_shown_text(SHOW_DECODED, s);
}

void out_field(const char *s, int width)
{
    struct sink k = { 0, 0, 0, SHOW_DECODED };
    int n = 0;
    while (n < width && s[n])
        n++;
    sink_put(&k, s, (unsigned long)n);
    out_spaces(width - n);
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
        digits_of((unsigned long)c, 16, 2, buf + 4);
        buf[4] = 0;
    }
    return buf;
}

void out_escaped(const char *s)
{
    out_shown_text(SHOW_ESCAPED, s);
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
