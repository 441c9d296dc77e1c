#include "field.h"

#include <string.h>

int read_field(const char *s, int pos, int width)
{
    return read_field_in(s, (int)strlen(s), pos, width);
}

int read_field_in(const char *s, int len, int pos, int width)
{
    int end = width < 0 || pos + width > len ? len : pos + width;
    int i = pos, negative = 0;
    unsigned long v = 0;   // wraps at 2^32 on a long run of digits

    while (i < end && s[i] == ' ')
        i++;
    if (i < end && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    while (i < end && s[i] >= '0' && s[i] <= '9')
        v = (v * 10 + (unsigned long)(s[i++] - '0')) & 0xFFFFFFFFUL;
    if (negative)
        v = (0UL - v) & 0xFFFFFFFFUL;
    if (v >= 0x80000000UL)
        return -(int)(0xFFFFFFFFUL - v) - 1;
    return (int)v;
}

address32 code_address(address32 row, const char *text, int pos)
{
    for (int i = 0; i < pos; i++)
        if (text[i] != '[' && text[i] != ']')
            row++;
    return row;
}
