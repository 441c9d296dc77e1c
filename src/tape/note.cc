#include "note.h"

#include <string.h>

#include "../base/fmt.h"

struct text {
    char *p;
    unsigned n, size;
};

static void put(struct text *t, char c)
{
    if (t->n + 1 < t->size)
        t->p[t->n++] = c;
}

static void put_number(struct text *t, unsigned long v, int digits)
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    for (char *d = digits_of(v, 10, digits, end); d < end; d++)
        put(t, *d);
}

// Sample `at` of a recording of `rate` samples a second, as m:ss.mmm.
static void put_time(struct text *t, unsigned long at, unsigned long rate)
{
    unsigned long seconds = rate ? at / rate : 0;
    unsigned long ms = rate ? at % rate * 1000 / rate : 0;   // rates below 4 MHz: no overflow
    put_number(t, seconds / 60, 1);
    put(t, ':');
    put_number(t, seconds % 60, 2);
    put(t, '.');
    put_number(t, ms, 3);
}

void add_note_v(char *into, unsigned size, const char *fmt, va_list ap)
{
    struct text t = { into, (unsigned)strlen(into), size };
    for (; *fmt; fmt++) {
        if (*fmt != '%') {
            put(&t, *fmt);
            continue;
        }
        switch (*++fmt) {
        case 's':
            for (const char *s = va_arg(ap, const char *); *s; s++)
                put(&t, *s);
            break;
        case 'c':
            put(&t, (char)va_arg(ap, int));
            break;
        case 'd': {
            int v = va_arg(ap, int);
            if (v < 0)
                put(&t, '-');
            put_number(&t, v < 0 ? 0UL - (unsigned long)v : (unsigned long)v, 1);
            break;
        }
        case 'u':
            put_number(&t, va_arg(ap, unsigned), 1);
            break;
        case 'l':
            fmt++;   // %lu
            put_number(&t, va_arg(ap, unsigned long), 1);
            break;
        case 'T': {
            unsigned long at = va_arg(ap, unsigned long);
            put_time(&t, at, va_arg(ap, unsigned long));
            break;
        }
        default:
            put(&t, *fmt);
            break;
        }
    }
    t.p[t.n] = 0;
}

void add_note(char *into, unsigned size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    add_note_v(into, size, fmt, ap);
    va_end(ap);
}
