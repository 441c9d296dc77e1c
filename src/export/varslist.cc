#include "varslist.h"

#include "../base/fail.h"
#include "../base/output.h"
#include "../zx81/charset.h"
#include "../zx81/number.h"
#include "../zx81/vars.h"
#include "../zx81/number.h"

#define LETTER_CODE 32       // a name byte's low five bits less this code
#define ITEM_INDENT 2        // an element or row under its array
#define TEXT_WIDTH 8         // a NEWLINE code in a string goes on there

static void show_number(long address)
{
    unsigned char five[NUMBER_SIZE];
    char text[NUMBER_TEXT_SIZE];
    for (int i = 0; i < NUMBER_SIZE; i++)
        five[i] = (unsigned char)peek8(address + i);
    number_text(five, text);
    out_str(text);
}

// `count` codes from `address` as a quoted text, as the listing writes
// codes: keywords spelled out, inverse video in brackets.
static void show_codes(long address, unsigned long count)
{
    out_char('"');
    inverse = 0;
    for (unsigned long i = 0; i < count; i++)
        showchar(peek8(address + (long)i), TEXT_WIDTH);
    out_char('"');
}

static void show_letter(int name)
{
    out_char(zx81char[(name & 31) + LETTER_CODE]);
}

static void show_name(const struct var_entry *e)
{
    show_letter(peek8(e->address));
    for (long a = e->address + 1; a <= e->last && e->kind == KIND_LONG_NAME; a++)
        out_char(zx81char[peek8(a) & 63]);
    if (e->kind == KIND_STRING || e->kind == KIND_CHAR_ARRAY)
        out_char('$');
}

static const char *kind_name(int kind)
{
    switch (kind) {
    case KIND_STRING: return "string";
    case KIND_NUM_ARRAY: return "number array";
    case KIND_CHAR_ARRAY: return "char array";
    case KIND_FOR: return "FOR loop";
    default: return "number";
    }
}

// "(d1, d2 ...)": the array's first `n` dimensions, or with `k` not
// negative the subscripts of its element or row k (from 0), the last
// subscript varying fastest.
static void show_list(long array, int n, long k)
{
    unsigned long below = 1;   // elements or rows below one step of a subscript
    for (int i = 1; i < n; i++)
        below *= (unsigned long)peek16(array + 4 + 2 * i);
    out_char('(');
    for (int i = 0; i < n; i++) {
        unsigned long d = (unsigned long)peek16(array + 4 + 2 * i);
        if (i)
            out_str(", ");
        if (k < 0) {
            out_fmt("%lu", d);
            continue;
        }
        out_fmt("%lu", (unsigned long)k / below % d + 1);
        if (i + 1 < n)
            below /= (unsigned long)peek16(array + 4 + 2 * (i + 1));
    }
    out_char(')');
}

// The array at `e`: its dimensions, then each element (numbers) or each row
// (characters: the last dimension is the length of every row).
static void show_array(const struct var_entry *e)
{
    long a = e->address;
    int dims = peek8(a + 3);
    int subs = e->kind == KIND_CHAR_ARRAY ? dims - 1 : dims;
    unsigned long size = e->kind == KIND_CHAR_ARRAY
                             ? (unsigned long)peek16(a + 4 + 2 * (dims - 1))
                             : NUMBER_SIZE;
    unsigned long count = 1;
    long item = a + 4 + 2 * dims;
    for (int i = 0; i < subs; i++)
        count *= (unsigned long)peek16(a + 4 + 2 * i);
    show_list(a, dims, -1);
    out_char('\n');
    for (unsigned long k = 0; k < count; k++, item += (long)size) {
        out_fmt("%04x:", (unsigned)item);
        out_spaces(1 + ITEM_INDENT);
        show_name(e);
        if (subs > 0)
            show_list(a, subs, (long)k);
        out_str(" = ");
        if (e->kind == KIND_CHAR_ARRAY)
            show_codes(item, size);
        else
            show_number(item);
        out_char('\n');
    }
}

static void show_entry(const struct var_entry *e)
{
    long body = e->last + 1;
    out_fmt("%04x: %-*s ", (unsigned)e->address, KIND_FIELD, kind_name(e->kind));
    show_name(e);
    switch (e->kind) {
    case KIND_STRING:
        out_str(" = ");
        show_codes(e->address + 3, (unsigned long)peek16(e->address + 1));
        break;
    case KIND_NUM_ARRAY:
    case KIND_CHAR_ARRAY:
        show_array(e);
        return;
    case KIND_FOR:
        out_str(" = ");
        show_number(body);
        out_str(" TO ");
        show_number(body + NUMBER_SIZE);
        out_str(" STEP ");
        show_number(body + 2 * NUMBER_SIZE);
        out_fmt(", line %d", peek16(body + 3 * NUMBER_SIZE));
        break;
    default:
        out_str(" = ");
        show_number(body);
        break;
    }
    out_char('\n');
}

static void damaged(const struct var_cursor *c)
{
    unsigned a = (unsigned)c->at;
    switch (c->damage) {
    case VARS_DAMAGE_BOUNDS:
        fail("VARS (%04x) lies above E_LINE (%04x)\n", (unsigned)vars,
             (unsigned)e_line);
    case VARS_DAMAGE_KIND:
        fail("Damaged variable at %04x: name byte %02x is of no kind\n", a,
             (unsigned)peek8(c->at));
    case VARS_DAMAGE_NAME:
        fail("Damaged variable at %04x: its name has no last letter before "
             "E_LINE (%04x)\n", a, (unsigned)e_line);
    case VARS_DAMAGE_PAST:
        fail("Damaged variable at %04x: it runs past E_LINE (%04x)\n", a,
             (unsigned)e_line);
    default:
        fail("Damaged variable at %04x: its dimensions need more than it "
             "holds\n", a);
    }
}

void export_vars(void)
{
    struct var_cursor c;
    struct var_entry e;
    vars_first(&c);
    while (vars_next(&c, &e))
        show_entry(&e);
    if (c.damage)
        damaged(&c);
    if (c.at < e_line && peek8(c.at) == END_MARK)
        out_fmt("%04x: end\n", (unsigned)c.at);
}
