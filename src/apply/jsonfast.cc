// The JSON reader's fast path: the usual token read in one step.
//
// Most tokens lie wholly in the chunk and are of the usual kinds: a key or
// a string of plain bytes, a short whole number, a bracket, a word.
// jin_read reads them straight from the chunk, whose NUL after the bytes
// read ends every scan; anything else (an escape, a byte past ASCII, a
// token the chunk cuts, a fault) is left to the token machine, from where
// the token begins.  Nothing of the reading changes before the token is
// known, but the place of a ',' passed, which the token machine sets again
// when it reads that ','.
#include "jsontok.h"

#include <string.h>

// Past white space from p, counting the lines into *line and *line_at.  The
// export's usual white space, one space or a line end and an indentation,
// takes a step or two.
static inline const unsigned char *fast_spaces(const unsigned char *p, long *line,
                                               const unsigned char **line_at)
{
    for (;;) {
        unsigned n = spaces_at(p);
        p += n;
        if (n == 8)   // an indentation, eight spaces at a time
            continue;
        if (*p == '\n') {
            ++*line;
            *line_at = ++p;
        } else if (*p == '\t' || *p == '\r') {
            p++;
        } else {
            return p;
        }
    }
}

// The end of the string whose opening quote is at p, its closing quote,
// when only plain bytes stand between; else where it stopped.
static inline const unsigned char *fast_string(const unsigned char *p)
{
    uint64_t ends;
    for (p++;; p += 8)
        if ((ends = plain_ends(jin_word(p))) != 0)
            return p + __builtin_ctzll(ends) / 8;
}

// A whole number of up to nine digits at p: where it ends, its value in *v;
// 0 for any other number.
static inline const unsigned char *fast_number(const unsigned char *p, long *v)
{
    const unsigned char *start;
    int minus = *p == '-';
    unsigned long n = 0;   // wraps on a long run of digits, which is not taken
    unsigned d;
    p += minus;
    start = p;
    if (*p == '0' && p[1] - (unsigned)'0' < 10)
        return 0;
    while ((d = *p - (unsigned)'0') < 10) {   // the chunk's NUL ends the run
        n = n * 10 + d;
        p++;
    }
    if (p == start || p - start >= 10 || *p == '.' || *p == 'e' || *p == 'E')
        return 0;
    *v = minus ? -(long)n : (long)n;
    return p;
}

// The word null, true or false at p, with a byte after it in the chunk:
// its kind, and its end in *q; 0 for anything else.
static inline int fast_word(const unsigned char *p, const unsigned char *end,
                            const unsigned char **q)
{
    if (p + 5 <= end && memcmp(p, "null", 4) == 0) {
        *q = p + 4;
        return JIN_NULL;
    }
    if (p + 5 <= end && memcmp(p, "true", 4) == 0) {
        *q = p + 4;
        return JIN_TRUE;
    }
    if (p + 6 <= end && memcmp(p, "false", 5) == 0) {
        *q = p + 5;
        return JIN_FALSE;
    }
    return 0;
}

// `n` bytes from `from` into the token's text, eight at a time: the chunk
// has room past its bytes, and the text past any string the chunk holds.
static inline void fast_copy(struct jin *j, const unsigned char *from, unsigned long n)
{
    for (unsigned long i = 0; i < n; i += 8)
        memcpy(j->text + i, from + i, 8);
    j->text[n] = 0;
    j->len = n;
}

// The text of the value of `kind` from p to q into the token: a string's
// without its quotes, a number's with its value v; none for a bracket or
// a word.
static inline void fast_text(struct jin *j, int kind, const unsigned char *p,
                             const unsigned char *q, long v)
{
    if (kind == JIN_STRING) {
        fast_copy(j, p + 1, (unsigned long)(q - p) - 2);
    } else if (kind == JIN_NUMBER) {
        fast_copy(j, p, (unsigned long)(q - p));
        j->number = v;
        j->whole = 1;
    } else {
        j->len = 0;
        j->text[0] = 0;
    }
}

// {======== A key's value, read with its key

// When the value after the key that ends at `q` is a string, a number or a
// word that lies wholly in the chunk, it is read with the key: j->ahead
// holds its kind until the next jin_read gives it.
static void look_ahead(struct jin *j, const unsigned char *q, const unsigned char *end)
{
    const unsigned char *r;
    long v;
    if (*q == ' ')
        q++;
    if (*q == '"') {
        if (*(r = fast_string(q)) != '"' || r >= end)
            return;
        j->ahead = JIN_STRING;
        r++;
    } else if (*q == '-' || (byte_class[*q] & DIGIT_BYTE)) {
        if (!(r = fast_number(q, &v)) || r >= end)
            return;
        j->ahead = JIN_NUMBER;
        j->ahead_number = v;
    } else if ((j->ahead = fast_word(q, end, &r)) == 0) {
        return;
    }
    j->ahead_at = (unsigned long)(q - j->chunk);
    j->ahead_end = (unsigned long)(r - j->chunk);
}

// The value that look_ahead read, as the token; it stands on the key's line.
static int take_ahead(struct jin *j)
{
    int kind = j->ahead;
    const unsigned char *p = j->chunk + j->ahead_at;
    j->ahead = 0;
    j->token_column = (long)(j->base + j->ahead_at - j->line_start) + 1;
    j->at = j->ahead_end;
    j->kind = kind;
    j->state = after_value(j);
    fast_text(j, kind, p, j->chunk + j->ahead_end, j->ahead_number);
    return kind;
}

// }========

// {======== The token by the state

// After a value: past the ',' that is next, noting its place should a
// trailing ',' be the fault, or on to the close on a line of its own.  0
// when neither is there.
static inline const unsigned char *fast_after(struct jin *j, const unsigned char *p,
                                              long *line, const unsigned char **line_at,
                                              int *state)
{
    if (*p != ',') {
        p = fast_spaces(p, line, line_at);
        return *p == '}' || *p == ']' ? p : 0;
    }
    j->comma_line = *line;
    j->comma_column = (long)(j->base + j->at - j->line_start) + 1;
    *state = j->open[j->depth - 1] == JIN_OBJECT ? S_KEY : S_ELEMENT;
    return p + 1;
}

// The close of what is open at p, right after its last value.
static inline int fast_close(const struct jin *j, const unsigned char *p,
                             const unsigned char **q)
{
    if (*p != (j->open[j->depth - 1] == JIN_OBJECT ? '}' : ']'))
        return 0;
    *q = p + 1;
    return *p == '}' ? JIN_END_OBJECT : JIN_END_ARRAY;
}

// A key as the export writes it, "key": with no space before the ':', or
// the '}' of an object that holds none.
static inline int fast_key(int state, const unsigned char *p, const unsigned char **q)
{
    if (*p == '}' && state == S_FIRST_KEY) {
        *q = p + 1;
        return JIN_END_OBJECT;
    }
    if (*p != '"' || *(*q = fast_string(p)) != '"' || (*q)[1] != ':')
        return 0;
    *q += 2;
    return JIN_KEY;
}

// A value, or the ']' of an array that holds none.
static inline int fast_value(const struct jin *j, int state, const unsigned char *p,
                             const unsigned char *end, const unsigned char **q, long *v)
{
    if (*p == '"') {
        if (*(*q = fast_string(p)) != '"')
            return 0;
        ++*q;
        return JIN_STRING;
    }
    if (*p == '-' || (byte_class[*p] & DIGIT_BYTE)) {
        *q = fast_number(p, v);
        return *q && *q < end ? JIN_NUMBER : 0;
    }
    if ((*p == '{' || *p == '[') && j->depth < JIN_DEPTH) {
        *q = p + 1;
        return *p == '{' ? JIN_OBJECT : JIN_ARRAY;
    }
    if (*p == ']' && state == S_FIRST_ELEMENT) {
        *q = p + 1;
        return JIN_END_ARRAY;
    }
    return fast_word(p, end, q);
}

// The kind of the token at p that the state allows, with its end in *q and
// a number's value in *v; 0 when it is one for the token machine.
static inline int fast_kind(const struct jin *j, int state, const unsigned char *p,
                            const unsigned char *end, const unsigned char **q, long *v)
{
    switch (state) {
    case S_AFTER:
        return fast_close(j, p, q);
    case S_FIRST_KEY:
    case S_KEY:
        return fast_key(state, p, q);
    case S_END:
        return 0;
    default:
        return fast_value(j, state, p, end, q, v);
    }
}

// The token of `kind` from p to q into the reading: its text, what it opens
// or closes, and the state after it.
static inline int fast_take(struct jin *j, int kind, const unsigned char *p,
                            const unsigned char *q, const unsigned char *end, long v)
{
    if (kind == JIN_KEY) {
        fast_copy(j, p + 1, (unsigned long)(q - p) - 3);
        j->state = S_MEMBER;
        look_ahead(j, q, end);
        return kind;
    }
    fast_text(j, kind, p, q, v);
    if (kind == JIN_OBJECT || kind == JIN_ARRAY) {
        j->open[j->depth++] = (char)kind;
        j->state = kind == JIN_OBJECT ? S_FIRST_KEY : S_FIRST_ELEMENT;
        return kind;
    }
    if (kind == JIN_END_OBJECT || kind == JIN_END_ARRAY)
        j->depth--;
    j->state = after_value(j);
    return kind;
}

// }========

// The token the fast path leaves, read by the token machine; after the
// document's end, that end again.
static int read_slowly(struct jin *j)
{
    if (j->kind == JIN_END)
        return j->kind;
    return json_token(j);
}

int jin_read(struct jin *j)
{
    const unsigned char *chunk = j->chunk, *end = chunk + j->filled, *line_at = 0;
    const unsigned char *p = chunk + j->at, *q = 0;
    long line = j->line, v = 0;
    int state = j->state, kind;
    if (j->ahead)
        return take_ahead(j);
    if (state == S_AFTER && (p = fast_after(j, p, &line, &line_at, &state)) == 0)
        return read_slowly(j);
    p = fast_spaces(p, &line, &line_at);
    if (p >= end || (kind = fast_kind(j, state, p, end, &q, &v)) == 0 || q > end)
        return read_slowly(j);
    // The token is read: the reading moves past it.
    j->token_line = j->line = line;
    if (line_at)
        j->line_start = j->base + (unsigned long)(line_at - chunk);
    j->token_column = (long)(j->base + (unsigned long)(p - chunk) - j->line_start) + 1;
    j->at = (unsigned long)(q - chunk);
    j->kind = kind;
    return fast_take(j, kind, p, q, end, v);
}
