// Rows of character arrays as text, and the decimal fields in them.
#ifndef ZANDRIFT_GAME_FIELD_H
#define ZANDRIFT_GAME_FIELD_H

#include "../zx81/charset.h"

// The decimal field of at most `width` characters at position `pos` of the
// text `s`, read as atoi reads: leading spaces, a sign, digits.  Characters
// past the end of the text are not read; no digits read as 0.  A width
// below 0 reads to the end of the text.
int read_field(const char *s, int pos, int width);
// The same for a text whose length `len` the caller knows.
int read_field_in(const char *s, int len, int pos, int width);

// The address of the code at position `pos` of `text`, decoded from `row`:
// the brackets of inverse video take no code.
address32 code_address(address32 row, const char *text, int pos);

#endif
