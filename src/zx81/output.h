// The listing's output: one buffer in front of the stream `outfile`, so that
// the sections write characters without a library call each.
#ifndef ZANDRIFT_ZX81_OUTPUT_H
#define ZANDRIFT_ZX81_OUTPUT_H

#include <stdio.h>

#ifndef OUTBUF_SIZE
#define OUTBUF_SIZE 32768   // a target with little memory sets a smaller one
#endif

// The byte that stands for the pound sign in decoded text (one position);
// it reaches the listing as the two bytes of POUND_UTF8.
#define POUND_BYTE '\xC2'
#define POUND_UTF8 "\xC2\xA3"

extern FILE *outfile;          // the listing; set by the command line
extern const char *outname;    // its name in a write-error report

// Makes `f` the listing's stream, with nothing buffered and no error.
void out_open(FILE *f, const char *name);

extern char out_buf[OUTBUF_SIZE];   // what is not yet written
extern unsigned long out_used;      // bytes of it in use

// Writes what is buffered to `outfile`.
void out_drain(void);

void out_bytes(const char *s, unsigned long n);   // as they are
void out_str(const char *s);                      // as it is
void out_spaces(int n);

inline void out_char(int c)
{
    if (out_used == OUTBUF_SIZE)
        out_drain();
    out_buf[out_used++] = (char)c;
}

// Decoded text: the pound sign's one position is written as POUND_UTF8.
// out_field writes exactly `width` positions, cut or padded with spaces.
void out_text(const char *s);
void out_field(const char *s, int width);

// printf-like, for the listing's formats: flags "-" and "0", a width and a
// precision (digits or "*"), and the conversions d, x, c, s and %%.  The %s
// and %c conversions take decoded text: POUND_BYTE counts as one position
// and is written as POUND_UTF8.
void out_fmt(const char *fmt, ...);

// Writes what is buffered and flushes the stream.  Returns 0, or the error
// number of the first failed write since out_open.
int out_flush(void);

#endif
