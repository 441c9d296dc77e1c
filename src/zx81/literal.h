// Numbers written in a BASIC line, read a code at a time as the line
// editor's DEC-TO-FP reads them, to store each one's hidden five-byte form
// after its digits.
#ifndef ZANDRIFT_ZX81_LITERAL_H
#define ZANDRIFT_ZX81_LITERAL_H

#include "calc.h"
#include "charset.h"

struct literal {
    int stage;                 // whole digits, fraction, E's sign, power
    struct rom_number x;       // the value so far
    struct rom_number unit;    // the place of the next fraction digit (mem-0)
    int power;                 // the exponent's digits so far, capped
    int down;                  // E-: e-to-fp divides
};

// The digit of a code, or -1.
inline int literal_digit(int code)
{
    return code >= CH_ZERO && code <= CH_NINE ? code - CH_ZERO : -1;
}

void literal_first(struct literal *l);

// Takes the ZX81 code `code` into the literal; 0 when the literal ended
// before it.  Each whole digit makes ten times the value so far plus the
// digit; each digit after the point divides the unit by ten and adds digit
// times unit; every step rounds as the ROM rounds.  Spaces are skipped, as
// the ROM's NEXT-CHAR skips them.
int literal_take(struct literal *l, int code);

// The five bytes of the literal, its E part's power of ten applied as
// e-to-fp applies it; returns 0, with the largest number, when it is too
// large for the ZX81 (the editor's report 6).
int literal_five(const struct literal *l, unsigned char five[5]);

// The five bytes of the literal written at the start of `text` (ASCII
// digits, a point, E, a sign and spaces), reading up to the first other
// character.  Not always the nearest value: ".5" gives 7F 7F FF FF FF, a
// half less 2^-33.  Returns as literal_five.
int literal_number(const char *text, unsigned long len, unsigned char five[5]);

#endif
