// The bytes of a tape being written: one buffer in front of the stream,
// every write checked.
#ifndef ZANDRIFT_TAPE_SINK_H
#define ZANDRIFT_TAPE_SINK_H

#include <stdio.h>

#ifdef ZANDRIFT_DOS
#define SINK_SIZE 512
#else
#define SINK_SIZE 65536
#endif

// Starts writing to `out`, named `name` in a write error's message.
void sink_open(FILE *out, const char *name);

void sink_byte(int b);
void sink_bytes(const unsigned char *p, unsigned long n);
void sink_repeat(int b, unsigned long n);   // n copies of b
void sink_le(unsigned long v, int width);   // little-endian, `width` bytes

// Room for `n` bytes (at most SINK_SIZE) to be put straight into the
// buffer; sink_commit then counts the n put there.
unsigned char *sink_reserve(unsigned long n);
void sink_commit(unsigned long n);

// Writes what is buffered and flushes the stream; a write error ends the
// run with the file's name and the error.
void sink_flush(void);

#endif
