#include "sink.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"

static FILE *sink_out;
static const char *sink_name;
static unsigned char buf[SINK_SIZE];
static unsigned long used;

void sink_open(FILE *out, const char *name)
{
    sink_out = out;
    sink_name = name;
    used = 0;
}

static void drain(void)
{
    errno = 0;
    if (used && fwrite(buf, 1, used, sink_out) != used)
        fail("%s: %s\n", sink_name, strerror(errno ? errno : EIO));
    used = 0;
}

void sink_byte(int b)
{
    if (used == SINK_SIZE)
        drain();
    buf[used++] = (unsigned char)b;
}

void sink_bytes(const unsigned char *p, unsigned long n)
{
    while (n) {
        if (used == SINK_SIZE)
            drain();
        unsigned long k = SINK_SIZE - used < n ? SINK_SIZE - used : n;
        memcpy(buf + used, p, k);
        used += k;
        p += k;
        n -= k;
    }
}

void sink_repeat(int b, unsigned long n)
{
    while (n) {
        if (used == SINK_SIZE)
            drain();
        unsigned long k = SINK_SIZE - used < n ? SINK_SIZE - used : n;
        memset(buf + used, b, k);
        used += k;
        n -= k;
    }
}

unsigned char *sink_reserve(unsigned long n)
{
    if (SINK_SIZE - used < n)
        drain();
    return buf + used;
}

void sink_commit(unsigned long n)
{
    used += n;
}

void sink_le(unsigned long v, int width)
{
    for (int i = 0; i < width; i++, v >>= 8)
        sink_byte((int)(v & 255));
}

void sink_flush(void)
{
    drain();
    errno = 0;
    if (fflush(sink_out) != 0 || ferror(sink_out))
        fail("%s: %s\n", sink_name, strerror(errno ? errno : EIO));
}
