// The variables area: numeric variables, numeric arrays and character
// arrays found by their one-letter names.
#ifndef ZANDRIFT_ZX81_VARS_H
#define ZANDRIFT_ZX81_VARS_H

#include "snap.h"

extern long vars;     // start of the area (VARS); set by open_vars
extern long e_line;   // end of the area, exclusive (E_LINE); set by open_vars

// Takes the area's bounds from the image and forgets what was found in it.
void open_vars(void);

// Address of the entry after the one at `address`.  Fails on a name byte
// of no known kind.
long next_var(long address);

// Value of the numeric variable `letter`.
float get_float(int letter);
// Element `index` (from 1) of the numeric array `letter`; `element` gets
// the address of its five bytes.
float get_float1(int letter, int index, long *element);
// Row `index` of the two-dimensional character array `letter`, decoded into
// `buffer` (DECODE_SIZE bytes); `row` gets the address of its first code.
void get_string2(int letter, int index, char *buffer, address32 *row);
// The same, but a row `index` that the array does not have gives 0 and no
// row, where get_string2 fails; otherwise 1.
int find_string2(int letter, int index, char *buffer, address32 *row);
// The same, decoding no more than the row's first `codes` codes.
void get_string2n(int letter, int index, unsigned long codes, char *buffer,
                  address32 *row);
// Row (index1, index2) of the three-dimensional character array `letter`.
// `index2` is not checked.
void get_string3(int letter, int index1, int index2, char *buffer,
                 address32 *row);
// Number of rows of the two-dimensional character array `letter`; fails as
// get_string2 does when it is missing or has another shape.
unsigned get_rows2(int letter);
// Dimensions of the character array `letter`, its first dimension in
// `first`; 0 when a string variable `letter` comes first; -1 when there is
// neither.
int get_array_dimensions(int letter, unsigned *first);

#endif
