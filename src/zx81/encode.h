// Text back to ZX81 codes: the inverse of how rows and BASIC lines are
// written as text, so that a text written from codes gives those codes.
#ifndef ZANDRIFT_ZX81_ENCODE_H
#define ZANDRIFT_ZX81_ENCODE_H

#define ENCODE_CHARACTER 1   // text[at] is no character of the ZX81's
#define ENCODE_ROOM 2        // the codes would be more than `room`
#define ENCODE_NUMBER 3      // the number at text[at] is beyond the ZX81's

struct encoding {
    unsigned long count;   // the codes written
    unsigned long at;      // where in the text a fault lies
    int fault;             // 0, or one of ENCODE_*
};

// The codes of a row of a string array: each character of the set, the
// pound sign as "£" (UTF-8), a lower-case a to j as the graphics codes 1 to
// 10 that are written so, and "[" ... "]" around inverse video; a run still
// open at the end stays open.
void encode_row(const char *text, unsigned long len, unsigned char *codes,
                unsigned long room, struct encoding *e);

// The codes of a BASIC line's body, NEWLINE left out, as the line editor
// stores it.  Outside string literals and inverse runs a keyword written
// " PRINT " (or with no space before it at the start, none after it at the
// end) is its token, " RND", " INKEY$" and " PI" are theirs, and every
// number is followed by its hidden five-byte form; a REM's text is kept as
// it stands.  Inside a string " \"\" " is the token for a quote.
void encode_line(const char *text, unsigned long len, unsigned char *codes,
                 unsigned long room, struct encoding *e);

#endif
