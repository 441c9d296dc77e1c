// The ZX81 ROM's calculator on positive numbers: its multiply, divide and
// add, rounded as the ROM rounds them, for PRINT and for the line editor's
// reading of a number.
#ifndef ZANDRIFT_ZX81_CALC_H
#define ZANDRIFT_ZX81_CALC_H

#include <stdint.h>

#define EXPONENT_BIAS 128   // E of the numbers from 0.5 up to 1
#define MANTISSA_BITS 32
#define IMPLIED_BIT ((uint32_t)1 << 31)   // the leading 1, in place
#define EXPONENT_TOP 255    // a greater E is the ROM's overflow

// A number of 0 or more as the ROM's arithmetic holds it: the exponent byte
// and the 32-bit mantissa with its leading 1 set.  An exponent of 0 is zero;
// one above EXPONENT_TOP has overflowed.  A result below the smallest
// number is 0, as the ROM makes it.
struct rom_number {
    int exponent;
    uint32_t mantissa;
};

extern const struct rom_number ROM_TEN;           // 84 20 00 00 00
extern const struct rom_number ROM_TEN_MILLION;   // 98 18 96 80 00

// The whole number 0 to 9 (or any below 2^32).
struct rom_number rom_whole(uint32_t n);

// a times b: the 64-bit product rounded to 32 bits, a half up.
struct rom_number rom_times(struct rom_number a, struct rom_number b);
// a divided by b, b not zero: rounded on a 33rd quotient bit when a's
// mantissa is at least b's, else not at all.
struct rom_number rom_over(struct rom_number a, struct rom_number b);
// a plus b: the smaller shifted to the larger's exponent, rounded on the
// first bit shifted out; a carry shifts the sum once more, rounded the same.
struct rom_number rom_plus(struct rom_number a, struct rom_number b);
// x times ten to the power `power` as the ROM's e-to-fp makes it: by ten
// million while seven or more powers are left, then by ten, each step
// rounded; a negative power divides.  Stops at an overflow or underflow.
struct rom_number rom_scale(struct rom_number x, int power);

#endif
