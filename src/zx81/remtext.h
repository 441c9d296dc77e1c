// The text of a program's first REM line: the title many programs carry.
#ifndef ZANDRIFT_ZX81_REMTEXT_H
#define ZANDRIFT_ZX81_REMTEXT_H

#define TITLE_MAX 40                     // characters of a title
#define TITLE_SIZE (2 * TITLE_MAX + 1)   // the pound sign takes two bytes, and the NUL

// The text after REM of the first line of the program that begins with
// REM, as a title of at most TITLE_MAX characters, in UTF-8, into `into`
// (TITLE_SIZE bytes): its characters shown plain (inverse ones too), its
// keywords as words with a space either side, the spaces at its ends
// dropped.  Empty unless the line reads as text: every code after REM a
// character, inverse or not, or a keyword, up to the line's NEWLINE, and
// one of them no space.  (A REM that holds machine code has codes that are
// neither, or a NEWLINE before its end.)  Returns 1 when there is a title.
int rem_title(char *into);

#endif
