#include "tapename.h"

#include <string.h>

#include "../zx81/charset.h"

#define POUND_LEAD 0xC2  // the pound sign in UTF-8: C2 A3
#define POUND_TAIL 0xA3

// The ZX81's signs, each at its code: 11 is the quote, 14 the colon.
static const char signs[] = "\"\0$:?()><=+-*/;,.";
#define FIRST_SIGN 11

static int code_of(char c)
{
    if (c >= 'A' && c <= 'Z')
        return CH_A + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return CH_A + (c - 'a');
    if (c >= '0' && c <= '9')
        return CH_ZERO + (c - '0');
    if (c == ' ')
        return CH_SPACE;
    for (unsigned i = 0; i < sizeof signs - 1; i++)
        if (signs[i] && signs[i] == c)
            return FIRST_SIGN + (int)i;
    return -1;
}

static unsigned from_text(const char *text, unsigned long n, unsigned char *name)
{
    unsigned length = 0;
    for (unsigned long i = 0; i < n && length < TAPE_NAME_MAX; i++) {
        unsigned char c = (unsigned char)text[i];
        int code = code_of((char)c);
        if (c == POUND_LEAD && i + 1 < n && (unsigned char)text[i + 1] == POUND_TAIL) {
            code = CH_POUND;
            i++;
        }
        if (code >= 0)
            name[length++] = (unsigned char)code;
    }
    return length;
}

unsigned name_from_text(const char *text, unsigned char *name)
{
    return from_text(text, strlen(text), name);
}

unsigned name_from_path(const char *path, unsigned char *name)
{
    const char *base = path, *dot = 0;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            base = p + 1;
    for (const char *p = base + 1; *p; p++)   // a leading dot starts no extension
        if (*p == '.')
            dot = p;
    unsigned long n = dot ? (unsigned long)(dot - base) : strlen(base);
    return from_text(base, n, name);
}

int name_is(const unsigned char *name, unsigned length, const char *text)
{
    unsigned char wanted[TAPE_NAME_MAX];
    unsigned n = name_from_text(text, wanted);
    return n == length && memcmp(wanted, name, n) == 0;
}

void name_text(const unsigned char *name, unsigned length, char *text)
{
    unsigned n = 0;
    for (unsigned i = 0; i < length && i < TAPE_NAME_MAX; i++) {
        unsigned code = name[i] & ~NAME_END;
        const char *s = code < 64 ? zx81font[code] : "?";
        for (; *s; s++)
            text[n++] = *s;
    }
    text[n] = 0;
}

unsigned choose_name(const char *given, const unsigned char *source,
                     unsigned source_length, const char *out_path, unsigned char *name)
{
    unsigned length;
    if (given)
        length = name_from_text(given, name);
    else if (source_length) {
        length = source_length < TAPE_NAME_MAX ? source_length : TAPE_NAME_MAX;
        memcpy(name, source, length);
    } else
        length = name_from_path(out_path, name);
    if (length == 0)
        length = name_from_text(DEFAULT_TAPE_NAME, name);
    return length;
}
