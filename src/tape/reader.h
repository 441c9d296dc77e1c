// A tape's bytes, read forward through one fixed buffer: a tape is never
// held whole and never read back, so a recording of any length is read in
// the same memory.
#ifndef ZANDRIFT_TAPE_READER_H
#define ZANDRIFT_TAPE_READER_H

#include <stdio.h>

#ifdef ZANDRIFT_DOS
#define READER_SIZE 256     // the DOS program's one segment is nearly full
#else
#define READER_SIZE 16384
#endif

extern const char *tape_name;   // the tape's file name; set by reader_open
extern unsigned char reader_buf[READER_SIZE];
extern unsigned reader_pos;     // the unread bytes: reader_buf[reader_pos..
extern unsigned reader_end;     // ..reader_end)
extern int reader_short;        // 1 once a read_le or read_into met the end
extern int reader_error;        // the error number of a read that failed, or 0

// Starts reading `in`, named `name` in messages.
void reader_open(FILE *in, const char *name);

// Makes at least `want` bytes (at most READER_SIZE) unread in the buffer,
// unless the file ends first; returns how many are unread.  A read error
// ends the run with the file's name and the error, `reader_error` set.
unsigned reader_fill(unsigned want);

// The same, except that a read error only sets `reader_error`: the next
// reader_fill ends the run with it.  For a look at a file's first bytes
// that must not yet fail.
unsigned reader_peek(unsigned want);

// The next byte, or -1 at the end.
int read_byte(void);

// A little-endian number of `width` bytes (1 to 4); at the end the missing
// bytes read as 0 and `reader_short` is set.
unsigned long read_le(int width);

// Reads `n` bytes into `to`; returns how many there were.
unsigned long read_into(unsigned char *to, unsigned long n);

// Passes over `n` bytes, or to the end; returns how many there were.
unsigned long skip_bytes(unsigned long n);

// The bytes taken from the file so far.
unsigned long reader_offset(void);

#endif
