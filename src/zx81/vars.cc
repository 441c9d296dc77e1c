#include "vars.h"

#include "../base/fail.h"
#include "charset.h"
#include "number.h"
#include "sysvars.h"

long vars;
long e_line;

#define KIND_STRING 64      // 010: A$ = "..."
#define KIND_NUMBER 96      // 011: A = 1
#define KIND_NUM_ARRAY 128  // 100: DIM A(n)
#define KIND_LONG_NAME 160  // 101: ABC = 1
#define KIND_CHAR_ARRAY 192 // 110: DIM A$(m, n)
#define KIND_FOR 224        // 111: FOR A = ...
#define BEYOND (SNAP_END + 1)   // an address that ends every walk

static int name_byte(int kind, int letter)
{
    return kind | ((letter - 27) & 31);
}

long next_var(long address)
{
    int name = peek8(address);
    switch (name & 0xE0) {
    case KIND_NUMBER:
        return address + 1 + NUMBER_SIZE;
    case KIND_LONG_NAME:
        for (long a = address + 1; a <= SNAP_END; a++)
            if (peek8(a) & 0xC0)   // the last letter
                return a + 1 + NUMBER_SIZE;
        return BEYOND;
    case KIND_FOR:
        return address + 1 + 3 * NUMBER_SIZE + 2;
    case KIND_STRING:
    case KIND_NUM_ARRAY:
    case KIND_CHAR_ARRAY:
        return address + 3 + peek16(address + 1);
    default:
        fail("Unsupported variable type %02x\n", name & 0xE0);
    }
}

// Where each name byte first stands in the area, as far as one walk has
// gone: entries before `scanned` are all recorded.  The walk goes on only
// when a lookup needs it, so a damaged entry fails the lookup that a walk
// from the start would have failed on, and no other.
static long first_var[256];   // -1: not met before `scanned`
static long scanned;

void open_vars(void)
{
    vars = peek16(SYS_VARS);
    e_line = peek16(SYS_E_LINE);
    for (int i = 0; i < 256; i++)
        first_var[i] = -1;
    scanned = vars;
}

// Address of the first entry named `name` or `other`, or 0.
static long find_either(int name, int other)
{
    long a = first_var[name], b = first_var[other];
    b = first_var[other];
    if (a >= 0 || b >= 0)
        return a < 0 ? b : b < 0 ? a : a < b ? a : b;
    while (scanned < e_line) {
        int n = peek8(scanned);
        if (first_var[n] < 0)
            first_var[n] = scanned;
        if (n == name || n == other)
            return scanned;
        scanned = next_var(scanned);
    }
    return 0;
}

static long find_var(int name)
{
    return find_either(name, name);
}

// Where element `index` (from 0) of `size` codes lies after `base`, modulo
// 2^32 in every build.  A row of a two-dimensional array stays below 2^32
// whatever its dimensions, so a damaged one carries it past the image, where
// every code reads as 0, and never back into it.
static address32 element_at(long base, unsigned long index, unsigned long size)
{
    return (address32)((unsigned long)base + index * size);
}

float get_float(int letter)
{
    long a = find_var(name_byte(KIND_NUMBER, letter));
    if (!a)
        fail("Variable not found: %c\n", letter);
    return peekf(a + 1);
}

float get_float1(int letter, int index, long *element)
{
    long a = find_var(name_byte(KIND_NUM_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c()\n", letter);
    if (peek8(a + 3) != 1)
        fail("Unexpected array layout: %c()\n", letter);
    if (index < 1 || index > peek16(a + 4))
        fail("Subscript %d out of range in %c()\n", index, letter);
    *element = a + 6 + (long)NUMBER_SIZE * (index - 1);
    return peekf(*element);
}

// The character array `letter`, which must have `dims` dimensions.
static long char_array(int letter, int dims)
{
    long a = find_var(name_byte(KIND_CHAR_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c$()\n", letter);
    if (peek8(a + 3) != dims)
        fail("Unexpected array layout: %c$()\n", letter);
    return a;
}

static int has_row(long array, int index)
{
    return index >= 1 && index <= peek16(array + 4);
}

// Row `index` of the two-dimensional array at `a`: at most `codes` codes.
static void row2(long a, int index, unsigned long codes, char *buffer,
                 address32 *row)
{
    unsigned long len = (unsigned long)peek16(a + 6);
    *row = element_at(a + 8, (unsigned long)(index - 1), len);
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
    second = (unsigned long)peek16(a + 6);
    len = (unsigned long)peek16(a + 8);
    k = (unsigned long)(index1 - 1) * second + (unsigned long)(index2 - 1);
    *row = element_at(a + 10, k, len);
    decode_string(*row, len, buffer);
}

unsigned get_rows2(int letter)
{
    return (unsigned)peek16(char_array(letter, 2) + 4);
}

int get_array_dimensions(int letter, unsigned *first)
{
    int string = name_byte(KIND_STRING, letter);
    long a = find_either(string, name_byte(KIND_CHAR_ARRAY, letter));
    if (!a)
        return -1;
    if (peek8(a) == string)
        return 0;
    *first = (unsigned)peek16(a + 4);
    return peek8(a + 3);
}
