// The JSON reader's token machine, byte by byte: what may come next (its
// state), the value, key or bracket that stands there, and the fault when
// something else does.  It reads every token for jin_next and jin_skip,
// and those that jin_read's fast path (jsonfast.cc) leaves to it.
#include "jsontok.h"

// The word true, false or null, whose first byte, next, matched.
static void read_word(struct jin *j, const char *word, const char *quoted)
{
    for (; *word; word++) {
        if (peek(j) != (unsigned char)*word)
            json_expected(j, quoted);
        advance(j);
    }
}

// The kind of the value other than an object or array that the next byte
// begins, read; 0 when it begins none.
static int read_scalar(struct jin *j, int c)
{
    switch (c) {
    case '"':
        json_read_string(j);
        return JIN_STRING;
    case 't':
        read_word(j, "true", "'true'");
        return JIN_TRUE;
    case 'f':
        read_word(j, "false", "'false'");
        return JIN_FALSE;
    case 'n':
        read_word(j, "null", "'null'");
        return JIN_NULL;
    }
    if (c != '-' && !is_digit(c))
        return 0;
    json_read_number(j);
    return JIN_NUMBER;
}

// The '{' or '[' that is next, opened.
static int enter(struct jin *j, int kind, int state)
{
    if (j->depth == JIN_DEPTH) {
        json_begin_fault(j, j->token_line, j->token_column);
        json_tell(j, "nesting deeper than %d levels", JIN_DEPTH);
        json_stop(j);
    }
    advance(j);
    j->open[j->depth++] = (char)kind;
    j->state = state;
    return kind;
}

static int leave(struct jin *j, int kind)   // the '}' or ']' that is next
{
    advance(j);
    j->depth--;
    j->state = after_value(j);
    return kind;
}

// The value that is next; `what` names what may stand there.
static int read_value(struct jin *j, const char *what)
{
    int c = peek(j), kind;
    if (c == '{')
        return enter(j, JIN_OBJECT, S_FIRST_KEY);
    if (c == '[')
        return enter(j, JIN_ARRAY, S_FIRST_ELEMENT);
    kind = read_scalar(j, c);
    if (!kind)
        json_expected(j, what);
    j->state = after_value(j);
    return kind;
}

[[noreturn]] static void trailing(struct jin *j, const char *what)
{
    json_fault_at(j, j->comma_line, j->comma_column, what);
}

// A value: the document's, a member's or an element; or the ']' of an
// array that holds none.
static int read_element(struct jin *j)
{
    int c = peek(j);
    if (c == ']' && j->state == S_FIRST_ELEMENT)
        return leave(j, JIN_END_ARRAY);
    if (c == ']' && j->state == S_ELEMENT)
        trailing(j, "trailing ',' before ']'");
    return read_value(j, j->state == S_FIRST_ELEMENT ? "a value or ']'"
                                                     : "a value");
}

// A member's key and its ':', or the '}' of an object that holds none.
static int read_member(struct jin *j)
{
    int c = peek(j);
    if (c == '}' && j->state == S_FIRST_KEY)
        return leave(j, JIN_END_OBJECT);
    if (c == '}')
        trailing(j, "trailing ',' before '}'");
    if (c != '"')
        json_expected(j, j->state == S_FIRST_KEY ? "a key or '}'" : "a key");
    json_read_string(j);
    skip_space(j);
    if (peek(j) != ':')
        json_expected(j, "':' after the key");
    advance(j);
    j->state = S_MEMBER;
    return JIN_KEY;
}

// The close of what is open, after a value in it and no ','.
static int read_close(struct jin *j)
{
    int object = j->open[j->depth - 1] == JIN_OBJECT;
    if (peek(j) == (object ? '}' : ']'))
        return leave(j, object ? JIN_END_OBJECT : JIN_END_ARRAY);
    json_expected(j, object ? "',' or '}'" : "',' or ']'");
}

// The end of the document, after its value.
static int read_end(struct jin *j)
{
    static const char starts[] = "{[\"-0123456789tfn";
    int c = peek(j);
    if (c == NO_BYTE)
        return JIN_END;
    for (int i = 0; starts[i]; i++)
        if (c == starts[i])
            json_fault(j, "more than one value at the top level");
    json_expected(j, "the end of the document");
}

// The next token; a ',' between values is read on the way.
static int read_token(struct jin *j)
{
    skip_space(j);
    if (j->state == S_AFTER && peek(j) == ',') {
        j->comma_line = j->line;
        j->comma_column = column_of(j);
        advance(j);
        j->state = j->open[j->depth - 1] == JIN_OBJECT ? S_KEY : S_ELEMENT;
        skip_space(j);
    }
    j->token_line = j->line;
    j->token_column = column_of(j);
    j->len = 0;
    j->text[0] = 0;
    switch (j->state) {
    case S_AFTER:
        return read_close(j);
    case S_END:
        return read_end(j);
    case S_FIRST_KEY:
    case S_KEY:
        return read_member(j);
    default:
        return read_element(j);
    }
}


int json_token(struct jin *j)
{
    j->kind = read_token(j);
    if (j->failed)   // the token may have been cut short
        json_read_fault(j);
    return j->kind;
}
