#include "crc32.h"

#define POLY 0xEDB88320UL

// The register after `bits` steps over the low bits of `v`.
static constexpr unsigned long shifted(unsigned long v, int bits)
{
    for (int i = 0; i < bits; i++)
        v = v & 1 ? (v >> 1) ^ POLY : v >> 1;
    return v;
}

#ifdef ZANDRIFT_DOS
// A half-byte at a time: the DOS program's one segment has no room for a
// table of every byte.
static const unsigned long table[16] = {
#define N(i) shifted(i, 4)
    N(0), N(1), N(2), N(3), N(4), N(5), N(6), N(7),
    N(8), N(9), N(10), N(11), N(12), N(13), N(14), N(15),
#undef N
};

unsigned long crc32_step(unsigned long crc, int byte)
{
    crc ^= (unsigned long)byte;
    crc = (crc >> 4) ^ table[crc & 15];
    return (crc >> 4) ^ table[crc & 15];
}
#else
// Four bytes at a time (slicing by four): at[k][b] is the register after
// the byte b and k zero bytes.
struct byte_table {
    unsigned long at[4][256];
};

static constexpr byte_table make_table(void)
{
    byte_table t = {};
    for (unsigned i = 0; i < 256; i++)
        t.at[0][i] = shifted(i, 8);
    for (unsigned k = 1; k < 4; k++)
        for (unsigned i = 0; i < 256; i++)
            t.at[k][i] = (t.at[k - 1][i] >> 8) ^ t.at[0][t.at[k - 1][i] & 255];
    return t;
}

static constexpr byte_table table = make_table();

unsigned long crc32_step(unsigned long crc, int byte)
{
    return (crc >> 8) ^ table.at[0][(crc ^ (unsigned long)byte) & 255];
}
#endif

unsigned long crc32_add(unsigned long crc, const unsigned char *p, unsigned long n)
{
#ifndef ZANDRIFT_DOS
    for (; n >= 4; n -= 4, p += 4) {
        crc ^= (unsigned long)p[0] | (unsigned long)p[1] << 8
               | (unsigned long)p[2] << 16 | (unsigned long)p[3] << 24;
        crc = table.at[3][crc & 255] ^ table.at[2][(crc >> 8) & 255]
              ^ table.at[1][(crc >> 16) & 255] ^ table.at[0][(crc >> 24) & 255];
    }
#endif
    for (; n > 0; n--)
        crc = crc32_step(crc, *p++);
    return crc;
}
