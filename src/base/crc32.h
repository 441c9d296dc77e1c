// CRC-32 as zip and gzip compute it: the reflected polynomial EDB88320,
// started at all ones and inverted at the end.
#ifndef ZANDRIFT_BASE_CRC32_H
#define ZANDRIFT_BASE_CRC32_H

#define CRC32_START 0xFFFFFFFFUL   // the register before the first byte

// The register after one more byte.
unsigned long crc32_step(unsigned long crc, int byte);
// The register after the `n` bytes at `p`.
unsigned long crc32_add(unsigned long crc, const unsigned char *p, unsigned long n);

// The CRC of the bytes that made the register `crc`.
inline unsigned long crc32_end(unsigned long crc)
{
    return (crc ^ 0xFFFFFFFFUL) & 0xFFFFFFFFUL;
}

#endif
