#include "vars.h"

#include "../base/fail.h"
#include "charset.h"
#include "number.h"
#include "sysvars.h"

long vars;
long e_line;

#define BEYOND (SNAP_END + 1)   // an address that ends every walk
#define NO_KIND -1L

unsigned array_dim(long entry, int i)
{
    return (unsigned)peek16(entry + ARRAY_SIZES + 2 * i);
}

long array_data(long entry, int dims)
{
    return entry + ARRAY_SIZES + 2 * dims;
}

unsigned long array_data_size(long entry)
{
    int dims = peek8(entry + ARRAY_DIMS);
    unsigned long size = KIND_OF(peek8(entry)) == KIND_NUM_ARRAY ? NUMBER_SIZE : 1;
    for (int i = 0; i < dims; i++) {
        unsigned long d = array_dim(entry, i);
        if (d == 0)
            return 0;   // no elements, however many the others make
        size = size <= (ARRAY_HUGE - 1) / d ? size * d : ARRAY_HUGE;
    }
    return size;
}

// Where the entry after the one at `address` begins, by its kind, as the
// ROM's NEXT-ONE works it out; NO_KIND for a name byte of no kind.  A long
// name whose last letter does not come before `limit` gives BEYOND.
static long entry_end(long address, long limit)
{
    int name = peek8(address);
    switch (KIND_OF(name)) {
    case KIND_NUMBER:
        return address + 1 + NUMBER_SIZE;
    case KIND_LONG_NAME:
        for (long a = address + 1; a < limit; a++)
            if (peek8(a) & 0xC0)   // the last letter
                return a + 1 + NUMBER_SIZE;
        return BEYOND;
    case KIND_FOR:
        return address + 1 + 3 * NUMBER_SIZE + 2;
    case KIND_STRING:
    case KIND_NUM_ARRAY:
    case KIND_CHAR_ARRAY:
        return address + VAR_HEAD + peek16(address + VAR_LENGTH);
    default:
        return NO_KIND;
    }
}

long next_var(long address)
{
    long next = entry_end(address, SNAP_END + 1);
    if (next == NO_KIND)
        fail("Unsupported variable type %02x\n", KIND_OF(peek8(address)));
    return next;
}

void vars_first(struct var_cursor *c)
{
    c->at = vars;
    c->damage = vars > e_line ? VARS_DAMAGE_BOUNDS : 0;
}

// Whether the dimensions of the array at `a` need no more than it holds.
// The ZX81 makes no dimension of 0: a row of no codes would let the rows
// of a few bytes be numberless.
static int shape_fits(long a)
{
    unsigned long length = (unsigned long)peek16(a + VAR_LENGTH);
    int dims = peek8(a + ARRAY_DIMS);
    unsigned long need = 1 + 2 * (unsigned long)dims, data = array_data_size(a);
    if (dims == 0 || need > length || data == 0)
        return 0;
    return data <= length - need;
}

static int entry_damage(const struct var_entry *e)
{
    if (e->next == NO_KIND)
        return VARS_DAMAGE_KIND;
    if (e->kind == KIND_LONG_NAME && e->next == BEYOND)
        return VARS_DAMAGE_NAME;
    if (e->next > e_line)
        return VARS_DAMAGE_PAST;
    if ((e->kind == KIND_NUM_ARRAY || e->kind == KIND_CHAR_ARRAY)
        && !shape_fits(e->address))
        return VARS_DAMAGE_SHAPE;
    return 0;
}

int vars_next(struct var_cursor *c, struct var_entry *e)
{
    long a = c->at;
    if (c->damage || a >= e_line || peek8(a) == END_MARK)
        return 0;
    e->address = a;
    e->kind = KIND_OF(peek8(a));
    e->next = entry_end(a, e_line);
    e->last = e->kind == KIND_LONG_NAME ? e->next - 1 - NUMBER_SIZE : a;
    c->damage = entry_damage(e);
    if (c->damage)
        return 0;
    c->at = e->next;
    return 1;
}

// Where each name byte first stands in the area, as far as one walk has
// gone: entries before `scanned` are all recorded.  The walk goes on only
// when a lookup needs it, so a damaged entry fails the lookup that a walk
// from the start would have failed on, and no other.
#define NAMES 256
#ifdef ZANDRIFT_FAR_IMAGE
#include "basic.h"

// The DOS program keeps the index in the segment of the line index (GS),
// after it: its one segment is nearly full.
#define FIRST_VAR_AT LINE_INDEX_SIZE

static long first_var(int n)
{
    unsigned short v;
    __asm__ volatile("movw %%gs:(%1), %0" : "=r"(v) : "r"(FIRST_VAR_AT + 2 * n) : "memory");
    return v;
}

static void set_first_var(int n, unsigned a)
{
    unsigned short v = (unsigned short)a;
    __asm__ volatile("movw %0, %%gs:(%1)" : : "r"(v), "r"(FIRST_VAR_AT + 2 * n) : "memory");
}
#else
static unsigned short first_vars[NAMES];

static long first_var(int n)
{
    return first_vars[n];
}

static void set_first_var(int n, unsigned a)
{
    first_vars[n] = (unsigned short)a;
}
#endif
static long scanned;   // 0 in the index: not met before it

void open_vars(void)
{
    vars = peek16(SYS_VARS);
    e_line = peek16(SYS_E_LINE);
    for (int i = 0; i < NAMES; i++)
        set_first_var(i, 0);   // no entry lies at 0: the image begins at 16357
    scanned = vars;
}

// Address of the first entry named `name` or `other`, or 0: the walk of the
// ROM's LOOK-VARS, entry by entry from VARS, kept as far as it has gone.
static long find_either(int name, int other)
{
    long a = first_var(name), b = first_var(other);
    if (a || b)
        return !a ? b : !b ? a : a < b ? a : b;
    while (scanned < e_line) {
        int n = peek8(scanned);   // 0 below the image: never a name
        if (!first_var(n))
            set_first_var(n, (unsigned)scanned);
        if (n == name || n == other)
            return scanned;
        scanned = next_var(scanned);
    }
    return 0;
}

long var_seen(int name)
{
    return first_var(name & 255);
}

static long find_var(int name)
{
    return find_either(name, name);
}

// Where element `index` (from 0) of `size` codes lies after `base`: the sum
// the ROM's STK-VAR makes, here modulo 2^32 in every build.  A row of a
// two-dimensional array stays below 2^32 whatever its dimensions, so a
// damaged one carries it past the image, where every code reads as 0, and
// never back into it.
static address32 element_at(long base, unsigned long index, unsigned long size)
{
    return (address32)((unsigned long)base + index * size);
}

float get_float(int letter)
{
    long a = find_var(VAR_NAME(KIND_NUMBER, letter));
    if (!a)
        fail("Variable not found: %c\n", letter);
    return peekf(a + 1);
}

// The one-dimensional numeric array `letter`.
static long num_array1(int letter)
{
    long a = find_var(VAR_NAME(KIND_NUM_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c()\n", letter);
    if (peek8(a + ARRAY_DIMS) != 1)
        fail("Unexpected array layout: %c()\n", letter);
    return a;
}

float get_float1(int letter, int index, long *element)
{
    long a = num_array1(letter);
    if (index < 1 || (unsigned)index > array_dim(a, 0))
        fail("Subscript %d out of range in %c()\n", index, letter);
    *element = array_data(a, 1) + (long)NUMBER_SIZE * (index - 1);
    return peekf(*element);
}

unsigned get_length1(int letter)
{
    return array_dim(num_array1(letter), 0);
}

// The character array `letter`, which must have `dims` dimensions.
static long char_array(int letter, int dims)
{
    long a = find_var(VAR_NAME(KIND_CHAR_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c$()\n", letter);
    if (peek8(a + ARRAY_DIMS) != dims)
        fail("Unexpected array layout: %c$()\n", letter);
    return a;
}

static int has_row(long array, int index)
{
    return index >= 1 && (unsigned)index <= array_dim(array, 0);
}

// Row `index` of the two-dimensional array at `a`: at most `codes` codes.
static void row2(long a, int index, unsigned long codes, char *buffer,
                 address32 *row)
{
    unsigned long len = array_dim(a, 1);
    *row = element_at(array_data(a, 2), (unsigned long)(index - 1), len);
    decode_string(*row, len < codes ? len : codes, buffer);
}

void get_string2n(int letter, int index, unsigned long codes, char *buffer,
                  address32 *row)
{
    long a = char_array(letter, 2);
    if (!has_row(a, index))
        fail("Subscript %d out of range in %c$()\n", index, letter);
    row2(a, index, codes, buffer, row);
}

int find_string2(int letter, int index, char *buffer, address32 *row)
{
    long a = char_array(letter, 2);
    if (!has_row(a, index))
        return 0;
    row2(a, index, (unsigned long)-1, buffer, row);
    return 1;
}

void get_string2(int letter, int index, char *buffer, address32 *row)
{
    get_string2n(letter, index, (unsigned long)-1, buffer, row);
}

void get_string3(int letter, int index1, int index2, char *buffer,
                 address32 *row)
{
    long a = char_array(letter, 3);
    unsigned long second, len, k;
    if (!has_row(a, index1))
        fail("Subscript %d out of range in %c$()\n", index1, letter);
    second = array_dim(a, 1);
    len = array_dim(a, 2);
    k = (unsigned long)(index1 - 1) * second + (unsigned long)(index2 - 1);
    *row = element_at(array_data(a, 3), k, len);
    decode_string(*row, len, buffer);
}

unsigned get_rows2(int letter)
{
    return array_dim(char_array(letter, 2), 0);
}

unsigned get_width2(int letter)
{
    return array_dim(char_array(letter, 2), 1);
}

int get_array_dimensions(int letter, unsigned *first)
{
    int string = VAR_NAME(KIND_STRING, letter);
    long a = find_either(string, VAR_NAME(KIND_CHAR_ARRAY, letter));
    if (!a)
        return -1;
    if (peek8(a) == string)
        return 0;
    *first = array_dim(a, 0);
    return peek8(a + ARRAY_DIMS);
}
