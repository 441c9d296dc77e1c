// The ZX81 character set: codes as text, streamed or decoded into a buffer.
#ifndef ZANDRIFT_ZX81_CHARSET_H
#define ZANDRIFT_ZX81_CHARSET_H

#include "../base/output.h"
#include "snap.h"

#define CH_SPACE 0
#define CH_QUOTE 11
#define CH_POUND 12
#define CH_PLUS 21
#define CH_MINUS 22
#define CH_SEMICOLON 25
#define CH_COMMA 26
#define CH_POINT 27
#define CH_ZERO 28
#define CH_NINE 37
#define CH_A 38
#define CH_E 42
#define NEWLINE 118
#define NUMBER_MARK 126
#define INVERSE_BIT 128
#define FIRST_TOKEN 192
#define TK_QUOTE_IMAGE 192   // "": a quote inside a string
#define TK_AT 193
#define TK_THEN 222
#define TK_REM 234
#define TK_PRINT 245
#define TK_RETURN 254

// Every decode buffer holds this much: at most DECODE_SIZE - 1 bytes of
// text and the NUL.
#define DECODE_SIZE 512

extern const char *const zx81font[67];   // codes 0..63, then RND, INKEY$, PI
extern const char *const keyword[64];    // tokens 192..255
extern const char zx81char[65];   // the first byte of each of codes 0..63
extern int inverse;   // 1 inside an inverse run; showchar and listline set it

// Writes one code to the listing; a NEWLINE starts a new line indented by
// `width` spaces.  The plain characters outside an inverse run, most of any
// text, are written here; showcode writes every other code.
void showcode(int code, int width);

inline void showchar(int code, int width)
{
    if (code < 64 && !inverse && code != CH_POUND)
        out_char(zx81char[code]);
    else
        showcode(code, width);
}

// Decodes `count` codes from `address` into `buffer` (DECODE_SIZE bytes, or
// 2 * count + 1): one byte per code, "[" and "]" around inverse runs, the
// pound sign as POUND_BYTE.  An open run at the end stays open.  Stops
// early when the buffer is full.
void decode_string(address32 address, unsigned long count, char *buffer);

#endif
