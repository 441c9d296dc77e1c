// The memory image: the ZX81's memory from 16357 to 65535, loaded once from
// a .P file or a tape and only read afterwards.
#ifndef ZANDRIFT_ZX81_SNAP_H
#define ZANDRIFT_ZX81_SNAP_H

#include <stdint.h>
#include <stdio.h>

#define SNAP_START 16357L   // lowest address held
#define SNAP_END 65535L     // highest address held
#define SNAP_SIZE 49179     // SNAP_END - SNAP_START + 1
#define VERSN 16393L        // first byte of a .P file
#define LOAD_MAX 49143      // bytes from VERSN to 65535

// An address computed from an array's dimensions.  A damaged dimension can
// carry it far past 65535, but not past 2^32; nothing is read there.
typedef uint32_t address32;

// Zeros the image.
void clear_snap(void);
// Reads up to LOAD_MAX bytes of the stream to VERSN onward; a short or
// empty file leaves the rest zero.  Returns 0, or the error number of a
// read that failed; `*loaded` gets the bytes read.
int load_snap(FILE *in, unsigned long *loaded);
// Writes one byte of the image, as a tape is loaded byte by byte; outside
// 16357..65535 nothing is written.
void poke8(long address, int value);
#ifndef ZANDRIFT_FAR_IMAGE
// Writes `n` bytes from `bytes` to the image from `address` on; what falls
// outside 16357..65535 is not written.
void poke_bytes(long address, const unsigned char *bytes, unsigned long n);
#endif

// Bytes and words by ZX81 address; outside 16357..65535 a byte reads as 0.
#ifdef ZANDRIFT_FAR_IMAGE
// The DOS program keeps the image in a segment of its own, which the
// start-up puts in FS: the one segment of a .COM program cannot hold it.
inline int peek8(long address)
{
    unsigned long i = (unsigned long)(address - SNAP_START);
    unsigned char v;
    if (i >= SNAP_SIZE)
        return 0;
    __asm__ volatile("movb %%fs:(%1), %0" : "=q"(v) : "r"(i) : "memory");
    return v;
}
#else
extern unsigned char snap[SNAP_SIZE];   // written only by load_snap and poke8

inline int peek8(long address)
{
    unsigned long i = (unsigned long)(address - SNAP_START);
    return i < SNAP_SIZE ? snap[i] : 0;
}
#endif
inline int peek16(long address)   // little-endian
{
    return peek8(address) + 256 * peek8(address + 1);
}

inline int peek16be(long address)   // big-endian: BASIC line numbers
{
    return 256 * peek8(address) + peek8(address + 1);
}

#endif
