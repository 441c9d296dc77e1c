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

void out_bytes(const char *s, unsigned long n);   // as they are
void out_str(const char *s);                      // as it is
void out_char(int c);
void out_spaces(int n);

// printf-like, for the listing's formats: flags "-" and "0", a width and a
// precision (digits or "*"), and the conversions d, x, c, s and %%.  The %s
// and %c conversions take decoded text: POUND_BYTE counts as one position
// and is written as POUND_UTF8.
void out_fmt(const char *fmt, ...);

// Writes what is buffered and flushes the stream.  Returns 0, or the error
// number of the first failed write since out_open.
int out_flush(void);

#endif
