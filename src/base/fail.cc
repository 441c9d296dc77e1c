#include "fail.h"

#include <stdarg.h>
#include <string.h>

#include "output.h"

FILE *errfile;
jmp_buf fail_jump;
char fail_text[FAIL_TEXT_SIZE];
int fail_quiet;
int warn_quiet;

int finish_output(void)
{
    int err = out_flush();
    if (!err)
        return 0;
    report_file_error(outname, err);
    return 1;
}

// The text of a message: what vfprintf would make of it, cut to fit.
struct text {
    char *p;
    unsigned n, size;
};

static void add(struct text *t, char c)
{
    if (t->n + 1 < t->size)
        t->p[t->n++] = c;
}

// A character of a name or a text from outside: a control code escaped.
static void add_shown(struct text *t, char c)
{
    char buf[ESCAPE_SIZE];
    const char *e = control_escape(c, buf);
    if (!e) {
        add(t, c);
        return;
    }
    while (*e)
        add(t, *e++);
}

static void add_number(struct text *t, unsigned long v, unsigned base,
                       int digits)
{
    char d[24];
    int k = 0;
    do {
        d[k++] = "0123456789abcdef"[v % base];
        v /= base;
    } while (v);
    while (k < digits)
        d[k++] = '0';
    while (k > 0)
        add(t, d[--k]);
}

static void format(struct text *t, const char *fmt, va_list ap)
{
    const char *start = fmt;
    for (; *fmt; fmt++) {
        int digits = 0;
        if (*fmt != '%') {
            add(t, *fmt);
            continue;
        }
        if (*++fmt == '0')   // "%02x", "%04x": zeros to that width
            fmt++;
        while (*fmt >= '0' && *fmt <= '9')
            digits = digits * 10 + (*fmt++ - '0');
        if (*fmt == 'l') {   // "%lu", "%ld", "%lx"
            fmt++;
            if (*fmt == 'd') {
                long v = va_arg(ap, long);
                if (v < 0)
                    add(t, '-');
                add_number(t, v < 0 ? 0UL - (unsigned long)v : (unsigned long)v,
                           10, digits);
            } else {
                add_number(t, va_arg(ap, unsigned long), *fmt == 'x' ? 16 : 10,
                           digits);
            }
            continue;
        }
        switch (*fmt) {
        case 'c':
            add_shown(t, (char)va_arg(ap, int));
            break;
        case 'd': {
            int v = va_arg(ap, int);
            if (v < 0)
                add(t, '-');
            add_number(t, v < 0 ? 0UL - (unsigned long)v : (unsigned long)v,
                       10, digits);
            break;
        }
        case 'u':
        case 'x':
            add_number(t, va_arg(ap, unsigned), *fmt == 'x' ? 16 : 10, digits);
            break;
        case 's':
            for (const char *s = va_arg(ap, const char *); *s; s++)
                add_shown(t, *s);
            break;
        default:
            add(t, *fmt);
            break;
        }
    }
    if (fmt > start && fmt[-1] == '\n' && t->n > 0 && t->p[t->n - 1] != '\n')
        t->p[t->n - 1] = '\n';   // cut short: the line still ends
    t->p[t->n] = 0;
}

void fail(const char *fmt, ...)
{
    struct text t = { fail_text, 0, FAIL_TEXT_SIZE };
    va_list ap;

    va_start(ap, fmt);
    format(&t, fmt, ap);
    va_end(ap);
    out_drain();   // what was written before the failure comes first
    if (!fail_quiet) {
        fwrite(fail_text, 1, strlen(fail_text), errfile);
        fflush(errfile);
    }
    longjmp(fail_jump, 1);
}

static void write_message(const char *fmt, va_list ap)
{
    char message[FAIL_TEXT_SIZE];
    struct text t = { message, 0, FAIL_TEXT_SIZE };
    format(&t, fmt, ap);
    fwrite(message, 1, t.n, errfile);
}

void say(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    write_message(fmt, ap);
    va_end(ap);
}

void warn(const char *fmt, ...)
{
    va_list ap;
    if (fail_quiet || warn_quiet)
        return;
    va_start(ap, fmt);
    write_message(fmt, ap);
    va_end(ap);
}

void report_file_error(const char *name, int err)
{
    say("%s: %s\n", name, strerror(err));
}
