// Texts the program writes, turned back into ZX81 codes: an array row as
// decode_string gives it, a BASIC line as line_text writes it, and the
// digits of a numeric literal.
#ifndef ZANDRIFT_ZX81_ENCODE_H
#define ZANDRIFT_ZX81_ENCODE_H

#define ENCODE_NO_ROOM -1L   // the codes do not fit the room given

// Array-row text (as the export writes a decoded row: plain characters, "["
// ... "]" around inverse video, "£") to ZX81 codes: characters 0..63, +128
// inside brackets, "£" as 12.  Returns 0 and the codes in `codes` (room for
// `room`), `*count` of them; or the byte offset + 1 in `text` of the first
// character the ZX81 lacks (so the caller can name it), or ENCODE_NO_ROOM
// when the codes do not fit `room`.  On a failure nothing is written.
//
// A "[" inside a run of inverse video and a "]" outside one do not fit and
// count as characters the ZX81 lacks.  An empty run "[]" and a "]" at the
// end, which decode_string never writes, are taken as they read.
long encode_row(const char *text, unsigned long len, unsigned char *codes,
                unsigned long room, unsigned long *count);

// A BASIC line's text (as line_text writes it with width 0, no line number)
// to the codes of the line's body without its final NEWLINE: keywords back
// to their tokens, " RND", " INKEY$" and " PI" back to 64..66, "\n" to
// NEWLINE, inverse brackets as for a row, and every numeric literal followed
// by the number marker 126 and its five bytes as the ZX81's own line editor
// would store them.  Same results as encode_row; a literal too large for
// the ZX81 (its editor refuses the line with report 6) fails at the offset
// of its first character, as a character the ZX81 lacks would.
//
// The listing writes a keyword token as " KEYWORD ", so that its text can
// also be read as characters.  The text is read the way that gives back the
// codes of the lines real ZX81s stored:
// - Outside string literals " KEYWORD " is the token (the longest keyword
//   that fits), its two spaces with it, and " RND", " INKEY$", " PI"
//   outside inverse video are the function codes.  So "PRINT  AT" is two
//   tokens, and a line starts with " PRINT " or the like.
// - No keyword is read straight after a bracket: the listing writes "["
//   only before an inverse character, "]" only before a code below 128.
// - Inside a string literal every character is a character, except
//   ` "" `, the quote-image token 192, which is how a string holds a quote.
//   A keyword typed inside a string does not come back: in real programs a
//   string's " AND " is more often the characters.
// - After a REM token at the start of the line (or after THEN), and after a
//   NEWLINE code, the text is taken as written: characters, and keywords
//   (192 too) and functions as tokens; no number gets a marker there.
// - A quote starts or ends a string literal only outside inverse video.
long encode_line(const char *text, unsigned long len, unsigned char *codes,
                 unsigned long room, unsigned long *count);
// The same, with the byte offset in `text` at which each code's text begins
// in `places` (room for `room`); a number's marker and five bytes have the
// offset of its first digit.
long encode_line_places(const char *text, unsigned long len, unsigned char *codes,
                        unsigned long *places, unsigned long room, unsigned long *count);

#endif
