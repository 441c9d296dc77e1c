#include "snap.h"

#include <errno.h>
#include <string.h>

// The error number of a read that failed, or 0: a short read is no error.
static int read_error(FILE *in)
{
    if (!ferror(in))
        return 0;
    return errno ? errno : EIO;
}

#ifdef ZANDRIFT_FAR_IMAGE
#define CHUNK 512   // bytes read at a time into the near segment

static void poke(unsigned long i, unsigned char v)
{
    __asm__ volatile("movb %0, %%fs:(%1)" : : "q"(v), "r"(i) : "memory");
}

void clear_snap(void)
{
    for (unsigned long i = 0; i < SNAP_SIZE; i++)
        poke(i, 0);
}

int load_snap(FILE *in, unsigned long *loaded)
{
    static unsigned char chunk[CHUNK];
    unsigned long i = VERSN - SNAP_START;
    size_t n;
    while (i < SNAP_SIZE) {
        size_t want = SNAP_SIZE - i < CHUNK ? SNAP_SIZE - i : CHUNK;
        n = fread(chunk, 1, want, in);
        for (size_t k = 0; k < n; k++)
            poke(i++, chunk[k]);
        if (n < want)
            break;
    }
    *loaded = i - (VERSN - SNAP_START);
    return read_error(in);
}

void poke8(long address, int value)
{
    unsigned long i = (unsigned long)(address - SNAP_START);
    if (i < SNAP_SIZE)
        poke(i, (unsigned char)value);
}
#else
unsigned char snap[SNAP_SIZE];

void clear_snap(void)
{
    memset(snap, 0, sizeof snap);
}

int load_snap(FILE *in, unsigned long *loaded)
{
    errno = 0;
    *loaded = fread(snap + (VERSN - SNAP_START), 1, LOAD_MAX, in);
    return read_error(in);
}

void poke8(long address, int value)
{
    unsigned long i = (unsigned long)(address - SNAP_START);
    if (i < SNAP_SIZE)
        snap[i] = (unsigned char)value;
}
void poke_bytes(long address, const unsigned char *bytes, unsigned long n)
{
    for (; n > 0 && address < SNAP_START; n--, bytes++)
        address++;
    if (address > SNAP_END)
        return;
    if (n > (unsigned long)(SNAP_END + 1 - address))
        n = (unsigned long)(SNAP_END + 1 - address);
    memcpy(snap + (address - SNAP_START), bytes, n);
}
#endif
