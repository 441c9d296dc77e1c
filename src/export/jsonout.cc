#include "jsonout.h"

#include "../base/output.h"

#define INDENT 2

// A line's start: its newline and the indentation of the deepest member.
static const char line_start[] = "\n                    ";

static struct {
    char close;   // '}' or ']'
    int members;  // written so far
} stack[JSON_DEPTH];
static int depth;       // open objects and arrays
static int in_string;   // json_string_begin is not yet ended

// The separator, the line and the key before a member or element.
static void member(const char *key)
{
    if (depth == 0)
        return;
    if (stack[depth - 1].members++)
        out_char(',');
    out_bytes(line_start, 1 + INDENT * (unsigned long)depth);
    if (key) {
        out_char('"');
        out_str(key);
        out_bytes("\": ", 3);
    }
}

static void open(const char *key, char begin, char end)
{
    member(key);
    out_char(begin);
    if (depth < JSON_DEPTH) {
        stack[depth].close = end;
        stack[depth].members = 0;
        depth++;
    }
}

void json_clear(void)
{
    depth = 0;
    in_string = 0;
}

void json_begin(void)
{
    json_clear();
    open(0, '{', '}');
}

void json_object(const char *key)
{
    open(key, '{', '}');
}

void json_array(const char *key)
{
    open(key, '[', ']');
}

void json_close(void)
{
    if (depth == 0)
        return;
    depth--;
    if (stack[depth].members)
        out_bytes(line_start, 1 + INDENT * (unsigned long)depth);
    out_char(stack[depth].close);
}

void json_int(const char *key, long v)
{
    member(key);
    if (v < 0)
        out_char('-');
    out_unsigned(v < 0 ? 0UL - (unsigned long)v : (unsigned long)v);
}

void json_unsigned(const char *key, unsigned long v)
{
    member(key);
    out_unsigned(v);
}

void json_bool(const char *key, int v)
{
    member(key);
    out_str(v ? "true" : "false");
}

void json_null(const char *key)
{
    member(key);
    out_str("null");
}

void json_string_begin(const char *key)
{
    member(key);
    out_char('"');
    out_filter(FILTER_JSON, NO_LIMIT);
    in_string = 1;
}

void json_string_end(void)
{
    out_unfilter();
    out_char('"');
    in_string = 0;
}

void json_text(const char *key, const char *decoded)
{
    json_string_begin(key);
    out_text(decoded);
    json_string_end();
}

int json_open(void)
{
    return depth > 0;
}

void json_fail(const char *message)
{
    if (in_string)
        json_string_end();
    while (depth > 1)
        json_close();
    json_string_begin("failure");
    while (*message && *message != '\n')
        out_char(*message++);
    json_string_end();
    json_end();
}

void json_end(void)
{
    json_close();
    out_char('\n');
}
