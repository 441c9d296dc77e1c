// The JSON reader's faults: the message, "line L, column C: what is
// wrong", and the place it names, then the leap out of the reading.
#include "jsontok.h"

#include <stdarg.h>
#include <string.h>

#include "../base/fmt.h"

void json_tell(struct jin *j, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    text_vadd(j->message, JIN_MESSAGE_SIZE, fmt, ap);
    va_end(ap);
}

// A byte as the message shows it: 'x' when it is printable, else byte 0xNN.
const char *json_shown_byte(int c)
{
    static char shown[sizeof "byte 0xFF"];
    if (c >= 0x20 && c < 0x7F)
        text_fmt(shown, sizeof shown, "'%c'", c);
    else
        text_fmt(shown, sizeof shown, "byte 0x%02X", c);
    return shown;
}

// The message's start, "line L, column C: ", and the fault's place as the
// token's.
static void where(struct jin *j, long line, long column)
{
    j->token_line = line;
    j->token_column = column;
    text_fmt(j->message, JIN_MESSAGE_SIZE, "line %ld, column %ld: ", line, column);
}

void json_stop(struct jin *j)
{
    j->kind = JIN_ERROR;
    longjmp(j->fault, 1);
}

// The failed read, where the bytes ran out.
void json_read_fault(struct jin *j)
{
    where(j, j->line, column_of(j));
    json_tell(j, "read error: %s", strerror(j->read_error));
    json_stop(j);
}

// Starts the message of a fault at line/column.  Once the bytes ran out at
// a failed read, whatever seems wrong comes of that, and the read is the
// fault.
void json_begin_fault(struct jin *j, long line, long column)
{
    if (j->failed)
        json_read_fault(j);
    where(j, line, column);
}

void json_fault_at(struct jin *j, long line, long column, const char *what)
{
    json_begin_fault(j, line, column);
    json_tell(j, "%s", what);
    json_stop(j);
}

void json_fault(struct jin *j, const char *what)   // at the token
{
    json_fault_at(j, j->token_line, j->token_column, what);
}

// "expected WHAT, found X" at the next byte, or that the document ends
// early when there is none.
void json_expected(struct jin *j, const char *what)
{
    int c = peek(j);
    json_begin_fault(j, j->line, column_of(j));
    if (c == NO_BYTE)
        json_tell(j, "the document ends early: expected %s", what);
    else
        json_tell(j, "expected %s, found %s", what, json_shown_byte(c));
    json_stop(j);
}

// A string or number (`what`) past the room for one, at the token.
void json_too_long(struct jin *j, const char *what)
{
    json_begin_fault(j, j->token_line, j->token_column);
    json_tell(j, "%s longer than %ld bytes", what, (long)JIN_STRING_MAX);
    json_stop(j);
}
