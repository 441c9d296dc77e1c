// Streams over DOS file handles.  Nothing is buffered here: the program
// buffers its listing itself and writes it in large blocks.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "dos.h"

#define MAX_FILES 8
#define CHUNK 256   // bytes of translated text written at a time

struct dos_file {
    int handle;   // -1: a free slot
    int text;     // "\n" is written as CR LF
    int error;
};

static FILE files[MAX_FILES] = {
    { 1, 1, 0 }, { 2, 1, 0 }, { -1, 0, 0 }, { -1, 0, 0 },
    { -1, 0, 0 }, { -1, 0, 0 }, { -1, 0, 0 }, { -1, 0, 0 },
};

FILE *stdout = &files[0];
FILE *stderr = &files[1];
int errno;

static int has(const char *s, char c)
{
    for (; *s; s++)
        if (*s == c)
            return 1;
    return 0;
}

FILE *fopen(const char *name, const char *mode)
{
    struct dos_regs r = { 0, 0, 0, NEAR(name), 0, 0 };
    FILE *f = 0;
    for (int i = 0; i < MAX_FILES && !f; i++)
        if (files[i].handle < 0)
            f = &files[i];
    if (!f) {
        errno = 4;   // too many open files
        return 0;
    }
    r.ax = mode[0] == 'r' ? 0x3D00 : has(mode, 'x') ? 0x5B00 : 0x3C00;
    if (int21(&r)) {   // open to read; create new, failing if it exists; create
        errno = (int)(r.ax & 0xFFFF);
        return 0;
    }
    f->handle = (int)(r.ax & 0xFFFF);
    f->text = !has(mode, 'b');
    f->error = 0;
    return f;
}

size_t fread(void *buf, size_t size, size_t count, FILE *f)
{
    size_t total = size * count, done = 0;
    while (done < total) {
        size_t want = total - done < 0x4000 ? total - done : 0x4000;
        struct dos_regs r = { 0x3F00, (unsigned)f->handle, (unsigned)want,
                              NEAR((char *)buf + done), 0, 0 };
        if (int21(&r)) {
            errno = (int)(r.ax & 0xFFFF);
            f->error = 1;
            break;
        }
        if ((r.ax & 0xFFFF) == 0)
            break;   // the end of the file
        done += r.ax & 0xFFFF;
    }
    return size ? done / size : 0;
}

static int write_raw(FILE *f, const char *p, size_t n)
{
    struct dos_regs r = { 0x4000, (unsigned)f->handle, (unsigned)n, NEAR(p),
                          0, 0 };
    if (f->error)
        return -1;
    if (int21(&r)) {
        errno = (int)(r.ax & 0xFFFF);
        f->error = 1;
        return -1;
    }
    if ((r.ax & 0xFFFF) < n) {   // DOS's way to say the disk is full
        errno = ENOSPC;
        f->error = 1;
        return -1;
    }
    return 0;
}

size_t fwrite(const void *buf, size_t size, size_t count, FILE *f)
{
    const char *p = (const char *)buf;
    size_t total = size * count;
    if (!f->text)
        return write_raw(f, p, total) < 0 ? 0 : count;
    char out[CHUNK + 1];   // room for a CR LF pair at the end
    size_t n = 0;
    for (size_t i = 0; i < total; i++) {
        if (p[i] == '\n')
            out[n++] = '\r';
        out[n++] = p[i];
        if (n >= CHUNK) {
            if (write_raw(f, out, n) < 0)
                return 0;
            n = 0;
        }
    }
    if (n && write_raw(f, out, n) < 0)
        return 0;
    return count;
}

int fclose(FILE *f)
{
    struct dos_regs r = { 0x3E00, (unsigned)f->handle, 0, 0, 0, 0 };
    int bad = f->error;
    if (f->handle > 2 && int21(&r))
        bad = 1;
    if (f->handle > 2)
        f->handle = -1;
    return bad ? EOF : 0;
}

int fflush(FILE *f)
{
    return f->error ? EOF : 0;
}

int ferror(FILE *f)
{
    return f->error;
}

int remove(const char *name)
{
    struct dos_regs r = { 0x4100, 0, 0, NEAR(name), 0, 0 };
    if (!int21(&r))
        return 0;
    errno = (int)(r.ax & 0xFFFF);
    return -1;
}

int rename(const char *from, const char *to)
{
    struct dos_regs r = { 0x5600, 0, 0, NEAR(from), 0, NEAR(to) };   // ES:DI
    if (!int21(&r))
        return 0;
    errno = (int)(r.ax & 0xFFFF);
    return -1;
}

// The formats the program writes to standard error: %s, %c, %d, %u and
// %x, with a width and the flag 0.
static size_t number(char *out, unsigned long v, int negative, unsigned base,
                     int width, int zero)
{
    char digits[12];
    size_t n = 0, k = 0;
    do {
        digits[n++] = "0123456789abcdef"[v % base];
        v /= base;
    } while (v);
    if (negative)
        out[k++] = '-';
    while ((int)(n + k) < width)
        out[k++] = zero ? '0' : ' ';
    while (n)
        out[k++] = digits[--n];
    return k;
}

int vfprintf(FILE *f, const char *fmt, va_list ap)
{
    char buf[16];
    int written = 0;
    while (*fmt) {
        const char *run = fmt;
        while (*fmt && *fmt != '%')
            fmt++;
        if (fmt > run) {
            fwrite(run, 1, (size_t)(fmt - run), f);
            written += (int)(fmt - run);
        }
        if (!*fmt)
            break;
        fmt++;
        int zero = *fmt == '0', width = 0;
        while (*fmt >= '0' && *fmt <= '9')
            width = width * 10 + (*fmt++ - '0');
        const char *s = buf;
        size_t n = 0;
        switch (*fmt++) {
        case 's':
            s = va_arg(ap, const char *);
            n = strlen(s);
            break;
        case 'c':
            buf[n++] = (char)va_arg(ap, int);
            break;
        case 'd': {
            int v = va_arg(ap, int);
            n = number(buf, v < 0 ? 0UL - (unsigned long)v : (unsigned long)v,
                       v < 0, 10, width, zero);
            break;
        }
        case 'u':
            n = number(buf, va_arg(ap, unsigned), 0, 10, width, zero);
            break;
        case 'x':
            n = number(buf, va_arg(ap, unsigned), 0, 16, width, zero);
            break;
        default:
            buf[n++] = '%';
            break;
        }
        fwrite(s, 1, n, f);
        written += (int)n;
    }
    return f->error ? -1 : written;
}

int fprintf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}
