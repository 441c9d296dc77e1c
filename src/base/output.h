// The program's output: one buffer in front of the stream `outfile`, so
// that the writers put characters without a library call each.  A filter
// can stand in front of the buffer for a while, escaping what is written
// for a JSON string or a Graphviz label.
#ifndef ZANDRIFT_BASE_OUTPUT_H
#define ZANDRIFT_BASE_OUTPUT_H

#include <stdio.h>
#include <string.h>

#ifndef OUTBUF_SIZE
#define OUTBUF_SIZE 32768   // a target with little memory sets a smaller one
#endif

// The pound sign, the one character of the ZX81 outside ASCII, as the
// output writes it; in decoded text its first byte stands for it alone.
#define POUND_UTF8 "\xC2\xA3"
#define POUND_BYTE (POUND_UTF8[0])

extern FILE *outfile;          // the output; set by the run
extern const char *outname;    // its name in a write-error report

// Makes `f` the output's stream, with nothing buffered and no error.
void out_open(FILE *f, const char *name);

extern char *out_ptr;              // where out_char puts: the buffer or a filter's
extern unsigned long out_used;     // bytes of it in use
extern unsigned long out_room;     // its size

// Passes on what is buffered: to `outfile`, or through the filter.
void out_drain(void);

void out_more(const char *s, unsigned long n);   // out_bytes past the room left

inline void out_char(int c)
{
    if (out_used == out_room)
        out_drain();
    out_ptr[out_used++] = (char)c;
}

inline void out_bytes(const char *s, unsigned long n)   // as they are
{
    if (n > out_room - out_used) {
        out_more(s, n);
        return;
    }
    memcpy(out_ptr + out_used, s, n);
    out_used += n;
}

inline void out_str(const char *s)   // as it is
{
    out_bytes(s, strlen(s));
}

void out_spaces(int n);
// A whole number in decimal, as "%lu" writes it.
void out_unsigned(unsigned long v);

// Decoded text: the pound sign's one position is written as POUND_UTF8.
// out_field writes exactly `width` positions, cut or padded with spaces.
void out_text(const char *s);
void out_field(const char *s, int width);

// printf-like, with the conversions of sink_vfmt (fmt.h).  The %s and %c
// conversions take decoded text: POUND_BYTE counts as one position and is
// written as POUND_UTF8.
void out_fmt(const char *fmt, ...);

#define FILTER_JSON 1   // '"', '\' and control codes as a JSON string has them
#define FILTER_DOT 2    // '"' and '\' escaped, a newline as "\n", for Graphviz
#define FILTER_CAPTURE 3   // into the caller's buffer, not the output
#define NO_LIMIT -1L

// Until out_unfilter, what is written is escaped as `kind` says, and the
// characters after the first `limit` are left out.
void out_filter(int kind, long limit);
// Ends the filter; returns 1 when characters were left out.
int out_unfilter(void);

// Until out_uncapture, what is written goes into `into`, of `size` bytes,
// and not to the output.
void out_capture(char *into, unsigned long size);
// Ends the capture; returns the bytes captured, or -1 when they did not fit.
long out_uncapture(void);

// A control code in a file name or a text from outside, as a message or a
// line of findings shows it: "\n", "\t", "\r", or "\x" and two hexadecimal
// digits, into `buf` (ESCAPE_SIZE bytes); 0 for any other byte, which is
// shown as it is.  So no name can end a line, or forge one.
#define ESCAPE_SIZE 5
const char *control_escape(int c, char *buf);
// `s` with its control codes escaped.
void out_escaped(const char *s);

// Writes what is buffered and flushes the stream.  Returns 0, or the error
// number of the first failed write since out_open.
int out_flush(void);

#endif
