// A row laid out as text, as the ZX81 array holds it: its items' letters
// and fields of two characters, padded with spaces to the row's width.
#include "laidrow.h"

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../game/codes.h"
#include "../game/field.h"

#define BUILT_SIZE 131072       // a row laid out anew, in UTF-8, padded

static char built[BUILT_SIZE];

static unsigned long put_char(unsigned long n, int letter)
{
    if (letter == (unsigned char)POUND_BYTE) {
        if (n + 2 <= BUILT_SIZE) {
            built[n] = POUND_UTF8[0];
            built[n + 1] = POUND_UTF8[1];
        }
        return n + 2;
    }
    if (n < BUILT_SIZE)
        built[n] = (char)letter;
    return n + 1;
}

// A decimal field of `width` characters: "05", "-3".
static unsigned long put_field(unsigned long n, long v, int width)
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    char *d = digits_of(v < 0 ? 0UL - (unsigned long)v : (unsigned long)v, 10,
                        width - (v < 0), end);
    if (v < 0)
        n = put_char(n, '-');
    while (d < end)
        n = put_char(n, *d++);
    return n;
}

static unsigned long put_item(unsigned long n, const struct laid *l)
{
    n = put_char(n, l->letter);
    if (l->width >= 3)
        n = put_field(n, l->n, FIELD_WIDTH);
    if (l->width >= 5)
        n = put_field(n, l->m, FIELD_WIDTH);
    return n;
}

// The row `r` of section `part` as text, into `built`; its length.
static unsigned long lay_text(int part, const struct laid_row *r, unsigned width)
{
    unsigned long n = 0;
    if (part == PART_CONNECTIONS) {
        for (int k = 0; k < r->count[0]; k++) {
            n = put_field(n, r->items[0][k].n, FIELD_WIDTH);
            n = put_field(n, r->items[0][k].m, FIELD_WIDTH);
        }
        return n;
    }
    if (part == PART_OBJECT_WORDS) {
        int word = width < FIELD_WIDTH ? (int)width : FIELD_WIDTH;
        int object = (int)width - word < FIELD_WIDTH ? (int)width - word : FIELD_WIDTH;
        if (!fits_field(r->words[0], word) || !fits_field(r->words[1], object))
            return BUILT_SIZE + 1;   // does not fit the row: refused by the caller
        if (word)
            n = put_field(n, r->words[0], word);
        if (object)
            n = put_field(n, r->words[1], object);
        return n;
    }
    if (part == PART_RESPONSE) {
        n = put_field(n, r->words[0], FIELD_WIDTH);
        n = put_field(n, r->words[1], FIELD_WIDTH);
    }
    for (int k = 0; k < r->count[CONDITIONS]; k++)
        n = put_item(n, &r->items[CONDITIONS][k]);
    if (r->count[ACTIONS])
        n = put_char(n, '.');
    for (int k = 0; k < r->count[ACTIONS]; k++)
        n = put_item(n, &r->items[ACTIONS][k]);
    return n;
}

// The codes of a text laid out: the pound sign's two bytes are one.
static unsigned long codes_in(unsigned long n)
{
    unsigned long codes = 0;
    for (unsigned long i = 0; i < n; i++)
        codes += built[i] != POUND_UTF8[1] || i == 0 || built[i - 1] != POUND_UTF8[0];
    return codes;
}

void give_row(const struct piece *p, const struct laid_row *r, unsigned width,
                 const char *array)
{
    unsigned long n = lay_text(p->part, r, width), codes;
    for (long k = 0; p->part == PART_CONNECTIONS && k < p->listed[0]; k++)
        if (edit_item(p, k)->value[0] == 0)
            fail("%s: word number 0 would end the row's exits there\n",
                 edit_item_place(p, edit_item(p, k), "word.number"));
    if (n > BUILT_SIZE || (codes = codes_in(n)) > width)
        fail("%s: its members lay out a row longer than the %d characters of a "
             "row of %s\n", edit_place(p->part, p, "text") , (int)width, array);
    for (; codes < width && n < BUILT_SIZE; codes++)
        built[n++] = ' ';
    edit_give_text(p, built, n);
}
