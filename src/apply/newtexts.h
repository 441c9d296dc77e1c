// The texts of an edited export against the old image's: the same text
// keeps the old bytes, a changed one is encoded anew.
#ifndef ZANDRIFT_APPLY_NEWTEXTS_H
#define ZANDRIFT_APPLY_NEWTEXTS_H

#include "../zx81/snap.h"
#include "edits.h"

#define CODES_MAX 65535   // the codes of one row or line, at most

// Whether piece `p` has the text `decoded` (POUND_BYTE for the pound sign)
// as the export wrote it.
int same_text(const struct piece *p, const char *decoded);
// Whether piece `p` has the text the old row at `row`, of `codes` codes,
// decodes to (as the export wrote it).
int same_row(const struct piece *p, address32 row, unsigned long codes);
// Whether piece `p` has the text of the old BASIC line at `line`.
int same_line(const struct piece *p, long line);

// Piece `p`'s text as the codes of a row, into `codes` (CODES_MAX); returns
// how many.  Fails naming the place and a character the ZX81 lacks.
unsigned long row_codes(int part, const struct piece *p, unsigned char *codes);
// The same for the body of a BASIC line, its NEWLINE left out; fails, too,
// on a line the ZX81's editor would not store: a control character, an
// empty line, one its syntax check turns away.
unsigned long body_codes(int part, const struct piece *p, unsigned char *codes);

// Warns, naming the place, of the letters a to j that piece `p`'s text
// brings in (more of them than the old row at `row` of `codes` codes, the
// old decoded text `decoded` or the old line at `line` had; 0 for none):
// the ZX81 writes them as its graphics.
void note_graphics_row(const struct piece *p, address32 row, unsigned long codes);
void note_graphics_text(const struct piece *p, const char *decoded);
void note_graphics_line(const struct piece *p, long line);

// The five bytes of the whole number v as the ZX81 keeps it.
void whole_five(long v, unsigned char five[5]);

#endif
