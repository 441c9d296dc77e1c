#include "vars.h"

#include "charset.h"
#include "fail.h"
#include "number.h"
#include "snap.h"

figure vars;
figure e_line;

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

// Address of the first entry named `name`, or 0.
static long find_var(int name)
{
    for (long a = vars; a < (long)e_line; a = next_var(a))
        if (peek8(a) == name)
            return a;
    return 0;
}

// base + count * size, or an address outside the image when that lies far
// beyond it (a damaged dimension must not overflow the sum).
static long offset(long base, long count, long size)
{
    const long far = 4L * (SNAP_END + 1);
    if (size != 0 && (count > far / size || count < -far / size))
        return count > 0 ? far : -far;
    return base + count * size;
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

// The character array `letter` with `dims` dimensions whose first subscript
// is `index`.
static long char_array(int letter, int dims, int index)
{
    long a = find_var(name_byte(KIND_CHAR_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c$()\n", letter);
    if (peek8(a + 3) != dims)
        fail("Unexpected array layout: %c$()\n", letter);
    if (index < 1 || index > peek16(a + 4))
        fail("Subscript %d out of range in %c$()\n", index, letter);
    return a;
}

void get_string2(int letter, int index, char *buffer, long *row)
{
    long a = char_array(letter, 2, index);
    long len = peek16(a + 6);
    *row = offset(a + 8, index - 1, len);
    decode_string(*row, (unsigned long)len, buffer);
}

void get_string3(int letter, int index1, int index2, char *buffer,
                 long *row)
{
    long a = char_array(letter, 3, index1);
    long second = peek16(a + 6);
    long len = peek16(a + 8);
    long k = offset((long)index2 - 1, index1 - 1, second);   // row number
    *row = offset(a + 10, k, len);
    decode_string(*row, (unsigned long)len, buffer);
}

unsigned get_rows2(int letter)
{
    long a = find_var(name_byte(KIND_CHAR_ARRAY, letter));
    if (!a)
        fail("Variable not found: %c$()\n", letter);
    if (peek8(a + 3) != 2)
        fail("Unexpected array layout: %c$()\n", letter);
    return (unsigned)peek16(a + 4);
}

int get_array_dimensions(int letter, unsigned *first)
{
    int string = name_byte(KIND_STRING, letter);
    int array = name_byte(KIND_CHAR_ARRAY, letter);
    for (long a = vars; a < (long)e_line; a = next_var(a)) {
        if (peek8(a) == string)
            return 0;
        if (peek8(a) == array) {
            *first = (unsigned)peek16(a + 4);
            return peek8(a + 3);
        }
    }
    return -1;
}
