// Reading a JSON document as a stream of tokens, for --apply: the caller
// asks for the next token and gets its kind and value.  The stream is read
// a chunk at a time, so a document of any size needs no more room than the
// struct; the grammar is checked on the way, and the first fault ends the
// reading with a message that says where it is.
#ifndef ZANDRIFT_APPLY_JSONIN_H
#define ZANDRIFT_APPLY_JSONIN_H

#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define JIN_STRING_MAX 262144   // the longest string, key or number held, in bytes
#define JIN_DEPTH 64            // objects and arrays open at once
#define JIN_CHUNK 65536         // the bytes one read asks the stream for
#define JIN_MESSAGE_SIZE 160    // the longest message, with room to spare

// Token kinds.
#define JIN_OBJECT 1       // '{'
#define JIN_END_OBJECT 2   // '}'
#define JIN_ARRAY 3        // '['
#define JIN_END_ARRAY 4    // ']'
#define JIN_KEY 5          // a member's name, in text/len; the ':' is consumed
#define JIN_STRING 6       // text/len: the value unescaped, as UTF-8 bytes (a \u0000
                           // stays a NUL byte: len counts it)
#define JIN_NUMBER 7       // text/len: as written; number: its value when it is a
                           // whole number that fits a long ("2.0" and "2e0" are);
                           // whole: 1 then, else 0 and number 0
#define JIN_TRUE 8
#define JIN_FALSE 9
#define JIN_NULL 10
#define JIN_END 11         // after the document's one value, only white space was left
#define JIN_ERROR 12       // message holds "line L, column C: what is wrong"

// One reading.  The caller owns it and reads only the token's fields.
struct jin {
    FILE *f;
    unsigned char chunk[JIN_CHUNK + 8];   // + 8: a NUL after the bytes read, and
                                          // room to read them eight at a time
    unsigned long at, filled;   // the next byte in `chunk`, and the bytes in it
    int ended;                  // a short read: the stream has no more
    int read_error;             // errno of the read that failed (EIO when it set
                                // none), 0 when none failed
    int failed;                 // the bytes ran out where that read failed
    long line;                  // of the next byte
    unsigned long base;         // the offset in the document of chunk[0]
    unsigned long line_start;   // the offset of the line's first byte
    long token_line, token_column;   // where the last token began
    long comma_line, comma_column;   // of the last ',' read
    int state;                  // what may come next
    int depth;                  // objects and arrays open
    char open[JIN_DEPTH];       // JIN_OBJECT or JIN_ARRAY, the outermost first
    jmp_buf fault;              // where a fault leaves: set by jin_next, or by
                                // the caller of jin_read
    int ahead;                  // the kind of a key's value read with the key, or 0
    unsigned long ahead_at, ahead_end;   // where in the chunk it begins and ends
    long ahead_number;          // its value, for a number

    // The last token.
    int kind;                         // 0 before the first
    char text[JIN_STRING_MAX + 1];    // + 1: a NUL after the last byte
    unsigned long len;
    long number;
    int whole;
    char message[JIN_MESSAGE_SIZE];
};

// The eight bytes at `p` as a number whose lowest byte is the first in
// memory, on any machine: the scans that take eight bytes at a time count
// on that order.
static inline uint64_t jin_word(const void *p)
{
    uint64_t x;
    memcpy(&x, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    x = __builtin_bswap64(x);
#endif
    return x;
}

// Starts reading the document in `f` from where the stream stands.
void jin_open(struct jin *j, FILE *f);

// The next token's kind; after JIN_ERROR or JIN_END it keeps giving that,
// and reads no more.  A failed read of the stream is a fault, reported
// where the bytes ran out.
int jin_next(struct jin *j);

// The same for a caller that has set j->fault with setjmp before its first
// call: a fault leaves through it, with j->message saying what, where
// jin_next would give JIN_ERROR.  It saves a setjmp for each token.
int jin_read(struct jin *j);

// Skips the whole value whose first token jin_next just gave: an object or
// an array with all it holds.  Returns that token's kind, or JIN_ERROR.
// After a JIN_KEY it skips the member's value and returns its kind; after
// any other token it reads nothing and returns the token's kind.
int jin_skip(struct jin *j);

// The same for the caller of jin_read.
int jin_pass(struct jin *j);

// The line and column (from 1, in bytes) where the last token began, or
// where the fault is after JIN_ERROR.  A line ends at LF; a CR counts as a
// byte of its line.
long jin_line(const struct jin *j);
long jin_column(const struct jin *j);

#endif
