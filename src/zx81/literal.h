// Numbers written in a BASIC line, read as the ZX81's line editor reads
// them to store each one's hidden five-byte form after its digits.
#ifndef ZANDRIFT_ZX81_LITERAL_H
#define ZANDRIFT_ZX81_LITERAL_H

#define NUMBER_RANGE_ERROR 1   // literal_five: beyond the ZX81's numbers

// How many characters of `text` (`len` of them) the number at its start
// takes: digits, a point and more digits, then E, a sign and digits when
// digits follow the E; 0 when no digit (or point and digit) starts it.
unsigned long literal_length(const char *text, unsigned long len);

// The five bytes that the ROM's decimal-to-floating routine makes of the
// number text[0..len), which literal_length measured: each digit added to
// ten times those before it, each digit after the point scaled by a tenth
// of the last one's scale, then the E part's power of ten.  Returns 0, or
// NUMBER_RANGE_ERROR when the number or its power is beyond what the ZX81
// can hold.
int literal_five(const char *text, unsigned long len, unsigned char five[5]);

#endif
