// The JSON reader's interface: a reading opened on a stream, its tokens
// given one at a time under a setjmp of its own or the caller's, and whole
// values skipped.  The tokens themselves are read by jsonfast.cc and
// jsontok.cc.
#include "jsontok.h"

void jin_open(struct jin *j, FILE *f)
{
    if (!byte_class[(unsigned char)'0'])
        json_classify();
    j->f = f;
    j->at = j->filled = 0;
    j->ended = j->read_error = j->failed = 0;
    j->line = 1;
    j->base = j->line_start = 0;
    j->token_line = j->token_column = 1;
    j->comma_line = j->comma_column = 1;
    j->state = S_TOP;
    j->depth = 0;
    j->kind = 0;
    j->text[0] = 0;
    j->len = 0;
    j->number = 0;
    j->whole = 0;
    j->message[0] = 0;
    j->chunk[0] = 0;   // nothing read: the fast path leaves it to the token machine
    j->ahead = 0;
    j->ahead_number = 0;
}

int jin_next(struct jin *j)
{
    if (j->kind == JIN_END || j->kind == JIN_ERROR)
        return j->kind;
    if (setjmp(j->fault))
        return JIN_ERROR;
    return json_token(j);
}

// {======== Skipping

int jin_pass(struct jin *j)
{
    int kind, depth;
    if (j->kind == JIN_KEY)
        jin_read(j);
    kind = j->kind;
    if (kind != JIN_OBJECT && kind != JIN_ARRAY)
        return kind;
    depth = j->depth;
    while (j->depth >= depth)
        jin_read(j);
    return kind;
}

// Reads tokens until fewer than `depth` objects and arrays are open, under
// one setjmp for them all, not one for each token as jin_next takes.
// Returns 0, or 1 after a fault.
static int skip_tokens(struct jin *j, int depth)
{
    if (setjmp(j->fault))
        return 1;
    while (j->depth >= depth)
        json_token(j);
    return 0;
}

// Reads on until the object or array that the last token opened is closed.
static int skip_open(struct jin *j)
{
    int kind = j->kind;
    return skip_tokens(j, j->depth) ? JIN_ERROR : kind;
}

int jin_skip(struct jin *j)
{
    if (j->kind == JIN_KEY && jin_next(j) == JIN_ERROR)
        return JIN_ERROR;
    if (j->kind == JIN_OBJECT || j->kind == JIN_ARRAY)
        return skip_open(j);
    return j->kind;
}

// }========

long jin_line(const struct jin *j)
{
    return j->token_line;
}

long jin_column(const struct jin *j)
{
    return j->token_column;
}
