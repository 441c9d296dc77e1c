// The JSON reader's insides, shared by its files: the states of the token
// machine, the byte stream and its classes, and the routines that read a
// string, a number or a token and report a fault.  Only the reader's own
// files include this; its callers use jsonin.h.
#ifndef ZANDRIFT_APPLY_JSONTOK_H
#define ZANDRIFT_APPLY_JSONTOK_H

#include "jsonin.h"

#define NO_BYTE -1   // what peek gives when the stream has no more

// What may come next, in jin.state.
#define S_TOP 0             // the document's value
#define S_MEMBER 1          // a member's value, after its ':'
#define S_FIRST_ELEMENT 2   // a value or ']', after '['
#define S_ELEMENT 3         // a value, after ',' in an array
#define S_FIRST_KEY 4       // a key or '}', after '{'
#define S_KEY 5             // a key, after ',' in an object
#define S_AFTER 6           // ',' or the close, after a value in what is open
#define S_END 7             // only white space, after the document's value

// What each byte is, for the loops that pass over many: white space, a
// byte that stands for itself in a string, a digit.
#define SPACE_BYTE 1
#define PLAIN_BYTE 2
#define DIGIT_BYTE 4

extern unsigned char byte_class[256];   // set by json_classify, from jin_open

#define ONES 0x0101010101010101ULL
#define HIGHS 0x8080808080808080ULL

// {======== The message and its place (jsonfault.cc)

void json_tell(struct jin *j, const char *fmt, ...);   // appended, cut to fit
const char *json_shown_byte(int c);
[[noreturn]] void json_stop(struct jin *j);
[[noreturn]] void json_read_fault(struct jin *j);
void json_begin_fault(struct jin *j, long line, long column);
[[noreturn]] void json_fault_at(struct jin *j, long line, long column, const char *what);
[[noreturn]] void json_fault(struct jin *j, const char *what);
[[noreturn]] void json_expected(struct jin *j, const char *what);
[[noreturn]] void json_too_long(struct jin *j, const char *what);

// }========

// {======== The byte stream (jsonbytes.cc)

void json_classify(void);
int json_fill(struct jin *j);
void json_skip_spaces(struct jin *j);

// The column of the next byte: line ends are counted where white space is
// skipped, the only place one may stand.
static inline long column_of(const struct jin *j)
{
    return (long)(j->base + j->at - j->line_start) + 1;
}

static inline int peek(struct jin *j)   // the next byte, or NO_BYTE
{
    if (j->at == j->filled && !json_fill(j))
        return NO_BYTE;
    return j->chunk[j->at];
}

// Past the byte that peek gave, never a line end: that is white space.
static inline void advance(struct jin *j)
{
    j->at++;
}

// How many of the eight bytes at `p` are spaces before the first that is
// not one, counted a word at a time.
static inline unsigned spaces_at(const unsigned char *p)
{
    uint64_t x = jin_word(p) ^ (ONES * ' ');
    return x ? (unsigned)__builtin_ctzll(x) / 8 : 8;
}

// Most tokens have no white space before them, or one space: those cost no
// call.
static inline void skip_space(struct jin *j)
{
    if (j->at < j->filled && j->chunk[j->at] > ' ')
        return;
    if (j->at + 1 < j->filled && j->chunk[j->at] == ' ' && j->chunk[j->at + 1] > ' ') {
        j->at++;
        return;
    }
    json_skip_spaces(j);
}

static inline int is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// The bytes of x, eight bytes in memory order, that a string's plain run
// ends at (a quote, a backslash, a control character, a byte past ASCII),
// each by its top bit.  The lowest bit set is the first such byte; those
// above it may be set for others.
static inline uint64_t plain_ends(uint64_t x)
{
    uint64_t quote = x ^ (ONES * '"'), slash = x ^ (ONES * '\\');
    return (((quote - ONES) & ~quote) | ((slash - ONES) & ~slash)
            | ((x - ONES * 0x20) & ~x) | x) & HIGHS;
}

// }========

// {======== Strings, numbers and tokens (jsonstr.cc, jsonnum.cc, jsontok.cc)

// A string's text, unescaped, into text/len; its opening quote is next.
void json_read_string(struct jin *j);
// A number's text into text/len, and its value; its first byte is next.
void json_read_number(struct jin *j);

static inline int after_value(const struct jin *j)   // the state after a value
{
    return j->depth ? S_AFTER : S_END;
}

// The next token, read byte by byte, into j->kind; a ',' between values is
// read on the way.  A fault leaves through j->fault, and so does a token
// that a failed read may have cut short.
int json_token(struct jin *j);

// }========

#endif
