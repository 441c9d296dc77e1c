// The ZX81 ROM's calculator on numbers of 0 or more: its multiply, divide
// and add, rounded as the ROM rounds them, for PRINT and for the line
// editor's reading of a number.
#ifndef ZANDRIFT_ZX81_CALC_H
#define ZANDRIFT_ZX81_CALC_H

#include <stdint.h>

#define EXPONENT_BIAS 128   // E of the numbers from 0.5 up to 1
#define EXPONENT_MAX 255
#define OVERFLOWED 256      // an E past EXPONENT_MAX: the ROM's report 6
#define MANTISSA_BITS 32
#define IMPLIED_BIT ((uint32_t)1 << 31)   // the leading 1, in place

// A number as the ROM's arithmetic holds it: E and the 32-bit mantissa with
// its leading 1 set.  E = 0 is zero; E = OVERFLOWED is a result too large,
// which every further step keeps.
struct rom_number {
    int exponent;
    uint32_t mantissa;
};

extern const struct rom_number ROM_ZERO;
extern const struct rom_number ROM_TEN;           // 84 20 00 00 00
extern const struct rom_number ROM_TEN_MILLION;   // 98 18 96 80 00

// A whole number below 2^32, exactly: the ROM's STACK-A for a digit.
struct rom_number rom_whole(uint32_t n);

// a times b: the 64-bit product's first 32 bits, rounded on the next one.
struct rom_number rom_times(struct rom_number a, struct rom_number b);
// a divided by b (not zero).  The ROM finds 33 quotient bits, the first of
// them 1 when a's mantissa is at least b's; then the mantissa is the first
// 32, rounded on the 33rd.  Otherwise it is the last 32 and never rounded:
// the 34th bit that would round it is always 0, as the ROM's loop takes it
// without shifting the remainder.  So 1/10 gives 7D 4C CC CC CC, not the
// nearer ...CD.
struct rom_number rom_over(struct rom_number a, struct rom_number b);
// a + b: the smaller shifted to the larger's E and rounded on its last bit
// shifted out (it is 0 past 32 places); a sum past 32 bits is shifted one
// place, rounded the same way.
struct rom_number rom_plus(struct rom_number a, struct rom_number b);
// x times ten to the power `power` as the ROM's e-to-fp makes it: by ten
// million while seven or more powers are left, then by ten, each step
// rounded; a negative power divides.
struct rom_number rom_scale(struct rom_number x, int power);

// A result of E `exponent` and normalised `mantissa`, rounded up when
// `round`, a carry out of the 32 bits leaving 80 00 00 00 and one more on
// E.  Past 255 it has overflowed; where E would be 0 it is the smallest
// number, 01 00 00 00 00, below that zero, and neither is rounded.
struct rom_number rom_result(int exponent, uint32_t mantissa, int round);

#endif
