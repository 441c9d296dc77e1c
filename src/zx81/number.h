// ZX81 five-byte floating-point numbers: their value (number.cc), and their
// text as the ROM's PRINT writes it (printfp.cc).
#ifndef ZANDRIFT_ZX81_NUMBER_H
#define ZANDRIFT_ZX81_NUMBER_H

#include <stdint.h>

#define NUMBER_SIZE 5
#define SIGN_BIT 0x80   // of byte 1: the number is negative

// The longest texts are 14 characters: "-.000012345678", "-1234567890123"
// and "-1.2345678E-39".  One more for the NUL.
#define NUMBER_TEXT_SIZE 15

// Byte 0 is the exponent E, the binary exponent + 128; bit 7 of byte 1 is
// the sign; the other 31 bits are the mantissa below an implied leading 1.
// An exponent byte of 0 is the number zero whatever the other four bytes
// hold, as the ROM's arithmetic takes it.

// The mantissa of the five bytes at `five`, its leading 1 in place of the
// sign bit: 32 bits.
uint32_t number_mantissa(const unsigned char five[5]);

// The value of the five bytes at `five`, sign applied: exact, as 32
// significant bits fit a double.  Zero, never -0.0, when E is 0.
double number_value(const unsigned char five[5]);

// Writes the number as the ZX81 PRINTs it, as the ROM's PRINT-FP does, into
// `text` (NUMBER_TEXT_SIZE bytes), NUL-terminated; returns its length.  The digits are those the
// ROM's own arithmetic gives.  E = 0 writes "0", with the sign bit set too,
// where the ROM would write "-" and digits from its workspace.
int number_text(const unsigned char five[5], char *text);

// The number whose exponent byte is at `address`, as number_value gives it
// rounded to a float.  Zero and magnitudes of 0.5 or more are read; the
// sign is not applied.  Anything else gets a warning and reads as -1.0.
float peekf(long address);

#endif
