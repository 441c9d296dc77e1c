#include "texts.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/output.h"
#include "../zx81/basic.h"
#include "../zx81/charset.h"
#include "../zx81/encode.h"
#include "../zx81/literal.h"
#include "jsonin.h"

#define SHOWN_MAX (JIN_STRING_MAX + 1)   // an old text longer cannot be the same
#define CHARACTER_SIZE 24                // a character as a message names it

static char shown[SHOWN_MAX];   // an old row or line as the export wrote it

static int same_as_shown(const struct piece *p, long len)
{
    return p->text != NO_TEXT && len >= 0 && (unsigned long)len == p->len
           && memcmp(shown, edit_text(p), p->len) == 0;
}

int same_text(const struct piece *p, const char *decoded)
{
    out_capture(shown, SHOWN_MAX);
    out_text(decoded);
    return same_as_shown(p, out_uncapture());
}

int same_row(const struct piece *p, address32 row, unsigned long codes)
{
    static char decoded[DECODE_SIZE];
    decode_string(row, codes, decoded);
    return same_text(p, decoded);
}

int same_line(const struct piece *p, long line)
{
    out_capture(shown, SHOWN_MAX);
    line_text(line, 0);
    return same_as_shown(p, out_uncapture());
}

// The character at byte `at` of `text`, as a message names it: itself in
// quotes when it is printable ASCII, else its byte's value.
static const char *character(const char *text, unsigned long at)
{
    static char name[CHARACTER_SIZE];
    unsigned char c = (unsigned char)text[at];
    static const char hex[] = "0123456789abcdef";
    if (c >= 32 && c < 127) {
        name[0] = '"';
        name[1] = (char)c;
        name[2] = '"';
        name[3] = 0;
    } else {
        memcpy(name, "of byte 0x", 10);
        name[10] = hex[c >> 4];
        name[11] = hex[c & 15];
        name[12] = 0;
    }
    return name;
}

// The count of codes, or a failure naming the place: a character the ZX81
// lacks, a number too large for it (a fault at a digit or point, which
// are characters), or too many codes.
static unsigned long checked(long result, int part, const struct piece *p,
                             unsigned long count)
{
    const char *text = edit_text(p);
    if (result > 0) {
        char c = text[result - 1];
        if ((c >= '0' && c <= '9') || c == '.')
            fail("%s: the number at character %ld is too large for the ZX81\n",
                 edit_place(part, p, "text"), result);
        fail("%s: the ZX81 has no character %s\n", edit_place(part, p, "text"),
             character(text, (unsigned long)result - 1));
    }
    if (result < 0)
        fail("%s: more than %d codes\n", edit_place(part, p, "text"), CODES_MAX);
    return count;
}

unsigned long row_codes(int part, const struct piece *p, unsigned char *codes)
{
    unsigned long count = 0;
    long result = encode_row(edit_text(p), p->len, codes, CODES_MAX, &count);
    return checked(result, part, p, count);
}

unsigned long body_codes(int part, const struct piece *p, unsigned char *codes)
{
    unsigned long count = 0;
    long result = encode_line(edit_text(p), p->len, codes, CODES_MAX, &count);
    return checked(result, part, p, count);
}

void whole_five(long v, unsigned char five[5])
{
    char digits[24];
    unsigned long m = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
    int n = sizeof digits;
    do {
        digits[--n] = (char)('0' + m % 10);
        m /= 10;
    } while (m);
    literal_number(digits + n, sizeof digits - (unsigned long)n, five);
    if (v < 0 && five[0])
        five[1] = (unsigned char)(five[1] | 0x80);   // the sign bit
}
