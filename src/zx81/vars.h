// The variables area: numeric variables, numeric arrays and character
// arrays found by their one-letter names.
#ifndef ZANDRIFT_ZX81_VARS_H
#define ZANDRIFT_ZX81_VARS_H

#include "snap.h"

extern long vars;     // start of the area (VARS); set by open_vars
extern long e_line;   // end of the area, exclusive (E_LINE); set by open_vars

// Takes the area's bounds from the image and forgets what was found in it.
void open_vars(void);

// The kinds of entry, by the top three bits of the name byte.
#define KIND_STRING 64      // 010: A$ = "..."
#define KIND_NUMBER 96      // 011: A = 1
#define KIND_NUM_ARRAY 128  // 100: DIM A(n)
#define KIND_LONG_NAME 160  // 101: ABC = 1
#define KIND_CHAR_ARRAY 192 // 110: DIM A$(m, n)
#define KIND_FOR 224        // 111: FOR A = ...
#define KIND_OF(name) ((name) & 0xE0)
#define END_MARK 128        // the byte after the last entry

// The name byte of the variable `letter` (A to Z, either case) of the kind:
// the letter's code in the ZX81's character set, less 32, in the low bits.
#define VAR_NAME(kind, letter) ((kind) | (((letter) - 27) & 31))

// A string's or an array's entry: its name byte, the length of the rest (2
// bytes), and for an array the number of dimensions (1 byte), each
// dimension (2 bytes) and the elements, the last subscript varying fastest.
#define VAR_LENGTH 1        // where the length stands
#define VAR_HEAD 3          // the name byte and the length: the entry is
                            // VAR_HEAD + length bytes long
#define ARRAY_DIMS 3        // where the number of dimensions stands
#define ARRAY_SIZES 4       // where the first dimension stands
#define ARRAY_HUGE 0x10000UL   // more bytes of elements than an entry holds

// Dimension i (from 0) of the array at `entry`.
unsigned array_dim(long entry, int i);
// Where the elements of the array at `entry` begin, read as an array of
// `dims` dimensions.
long array_data(long entry, int dims);
// The bytes of the elements that the dimensions of the array at `entry`
// make: 0 when one of them is 0, ARRAY_HUGE when they make more than 65535.
unsigned long array_data_size(long entry);

// Why a walk over the whole area ended early.
#define VARS_DAMAGE_BOUNDS 1   // VARS lies above E_LINE
#define VARS_DAMAGE_KIND 2     // a name byte of no kind
#define VARS_DAMAGE_NAME 3     // a long name without its last letter
#define VARS_DAMAGE_PAST 4     // an entry that runs past E_LINE
#define VARS_DAMAGE_SHAPE 5    // an array whose dimensions need more than it holds

// A walk over every entry of the area, from VARS to the end mark or E_LINE.
struct var_cursor {
    long at;
    int damage;   // 0, or why the walk ended early
};

struct var_entry {
    long address;   // of the name byte
    int kind;       // KIND_...
    long last;      // the last byte of the name (a long name's last letter)
    long next;      // the entry after it
};

void vars_first(struct var_cursor *c);
// The next entry, whole and inside the area; 0 at the end, with c->damage
// saying why when the walk ended early, and c->at where.
int vars_next(struct var_cursor *c, struct var_entry *e);

// Address of the entry after the one at `address`, as the ROM's NEXT-ONE
// steps over it.  Fails on a name byte of no known kind.
long next_var(long address);

// Address of the first entry named `name` (a name byte) that the lookups
// have met so far, or 0: the entry the listing read by that name.
long var_seen(int name);

// Value of the numeric variable `letter`.
float get_float(int letter);
// Element `index` (from 1) of the numeric array `letter`; `element` gets
// the address of its five bytes.
float get_float1(int letter, int index, long *element);
// Elements of the one-dimensional numeric array `letter`; fails as get_float1
// does when it is missing or has another shape.
unsigned get_length1(int letter);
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
// Its second dimension: the codes of a row.  Fails as get_rows2 does.
unsigned get_width2(int letter);
// Dimensions of the character array `letter`, its first dimension in
// `first`; 0 when a string variable `letter` comes first; -1 when there is
// neither.
int get_array_dimensions(int letter, unsigned *first);

#endif
