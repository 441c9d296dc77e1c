#include "newtexts.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../base/output.h"
#include "../zx81/basic.h"
#include "../zx81/charset.h"
#include "../zx81/encode.h"
#include "../zx81/encode_check.h"
#include "../zx81/literal.h"
#include "jsonin.h"

#define SHOWN_MAX (JIN_STRING_MAX + 1)   // an old text longer cannot be the same
#define CHARACTER_SIZE 24                // a character as a message names it
#define GRAPHICS 10                      // a to j: the ZX81's block graphics 1 to 10

static char shown[SHOWN_MAX];   // an old row or line as the export wrote it
static unsigned long places[CODES_MAX];   // where each code of a line came from

static int same_as_shown(const struct piece *p, long len)
{
    return p->text != NO_TEXT && len >= 0 && (unsigned long)len == p->len
           && memcmp(shown, edit_text(p), p->len) == 0;
}

// Decoded text as the export writes it, compared with the piece's text
// straight away: POUND_BYTE stands for the pound sign's two bytes.
int same_text(const struct piece *p, const char *decoded)
{
    const char *text = edit_text(p);
    unsigned long n = 0;
    if (p->text == NO_TEXT)
        return 0;
    for (; *decoded; decoded++) {
        if (*decoded == POUND_BYTE) {
            if (n + 2 > p->len || text[n] != POUND_UTF8[0] || text[n + 1] != POUND_UTF8[1])
                return 0;
            n += 2;
        } else if (n >= p->len || text[n++] != *decoded) {
            return 0;
        }
    }
    return n == p->len;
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

// The bytes of the UTF-8 character that begins at byte `at` of `text`, of
// `len` bytes: 1 for a byte that begins none.
static unsigned long character_size(const char *text, unsigned long len, unsigned long at)
{
    unsigned char c = (unsigned char)text[at];
    unsigned long n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (at + n > len)
        return 1;
    for (unsigned long i = 1; i < n; i++)
        if (((unsigned char)text[at + i] & 0xC0) != 0x80)
            return 1;
    return n;
}

static int is_control(unsigned char c)
{
    return c < 32 || c == 127;
}

// The character at byte `at` of `text`, as a message names it: itself in
// quotes as the user typed it, a control character by its number.
static const char *character(const char *text, unsigned long len, unsigned long at)
{
    static char name[CHARACTER_SIZE];
    unsigned char c = (unsigned char)text[at];
    unsigned long n = character_size(text, len, at);
    if (is_control(c) || (n == 1 && c >= 128))
        text_fmt(name, CHARACTER_SIZE, "U+00%02X", c);
    else
        text_fmt(name, CHARACTER_SIZE, "\"%.*s\"", (int)n, text + at);
    return name;
}

// What the ZX81 has instead of a character it lacks, when it is worth
// saying.
static const char *instead(unsigned char c)
{
    if (c >= 'k' && c <= 'z')
        return " (it has no lower-case letters)";
    if (c == '\n')
        return " (a newline)";
    return "";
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
        fail("%s: the ZX81 has no character %s%s\n", edit_place(part, p, "text"),
             character(text, p->len, (unsigned long)result - 1),
             instead((unsigned char)text[result - 1]));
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

// The characters from the start of `text` to byte `at`, counted from 1.
static long character_number(const char *text, unsigned long len, unsigned long at)
{
    long n = 1;
    for (unsigned long i = 0; i < at && i < len; i += character_size(text, len, i))
        n++;
    return n;
}

// A line's text must be what the ZX81's editor would store: no control
// character, something to store, a statement its syntax check takes.
unsigned long body_codes(int part, const struct piece *p, unsigned char *codes)
{
    const char *text = edit_text(p), *why = 0;
    unsigned long count = 0, i;
    long at;
    for (i = 0; i < p->len; i++)
        if (is_control((unsigned char)text[i]))
            fail("%s: a control character, %s%s, at character %ld: a line cannot "
                 "hold one\n", edit_place(part, p, "text"), character(text, p->len, i),
                 instead((unsigned char)text[i]), character_number(text, p->len, i));
    long result = encode_line_places(text, p->len, codes, places, CODES_MAX, &count);
    checked(result, part, p, count);
    for (i = 0; i < count && codes[i] == CH_SPACE; i++)
        ;
    if (i == count)
        fail("%s: an empty line, which the ZX81's editor takes as one to delete: "
             "leave it out of the document instead\n", edit_place(part, p, "text"));
    at = check_line(codes, count, &why);
    if (at)
        fail("%s: %s, at character %ld\n", edit_place(part, p, "text"), why,
             at > (long)count ? (long)character_number(text, p->len, p->len)
                              : character_number(text, p->len, places[at - 1]));
    return count;
}

// Warns of the letters a to j that piece p's text holds more often than the
// text `old` of `len` bytes did: they become graphics.
static void warn_graphics(const struct piece *p, const char *old, long len)
{
    static char letters[GRAPHICS * 5 + 1];   // "a", "b", ...
    unsigned long had[GRAPHICS] = { 0 }, has[GRAPHICS] = { 0 }, n;
    const char *text = edit_text(p);
    letters[0] = 0;
    for (long i = 0; i < len; i++)
        if (old[i] >= 'a' && old[i] < 'a' + GRAPHICS)
            had[old[i] - 'a']++;
    for (unsigned long i = 0; i < p->len; i++) {
        int k = text[i] - 'a';
        if (k >= 0 && k < GRAPHICS && ++has[k] == had[k] + 1)
            text_add(letters, sizeof letters, letters[0] ? ", \"%c\"" : "\"%c\"", text[i]);
    }
    n = strlen(letters);
    if (n) {
        int quiet = warn_quiet;   // the layout keeps the numbers' warnings quiet
        warn_quiet = 0;
        warn("%s: %s %s: the ZX81 has no lower-case letters\n", edit_listed_place(p, 1),
             letters, n > 3 ? "become ZX81 graphics" : "becomes a ZX81 graphic");
        warn_quiet = quiet;
    }
}

void note_graphics_text(const struct piece *p, const char *decoded)
{
    long len = 0;
    if (decoded) {
        out_capture(shown, SHOWN_MAX);
        out_text(decoded);
        len = out_uncapture();
    }
    warn_graphics(p, shown, len < 0 ? 0 : len);
}

void note_graphics_row(const struct piece *p, address32 row, unsigned long codes)
{
    static char decoded[DECODE_SIZE];
    if (row)
        decode_string(row, codes, decoded);
    note_graphics_text(p, row ? decoded : 0);
}

void note_graphics_line(const struct piece *p, long line)
{
    long len = 0;
    if (line) {
        out_capture(shown, SHOWN_MAX);
        line_text(line, 0);
        len = out_uncapture();
    }
    warn_graphics(p, shown, len < 0 ? 0 : len);
}

void whole_five(long v, unsigned char five[5])
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    char *digits = digits_of(v < 0 ? 0UL - (unsigned long)v : (unsigned long)v, 10, 1, end);
    literal_number(digits, (unsigned long)(end - digits), five);
    if (v < 0 && five[0])
        five[1] = (unsigned char)(five[1] | SIGN_BIT);
}
