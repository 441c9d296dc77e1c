// Whether the codes of a BASIC line are a line that the ZX81's line editor
// would store: its syntax check lets a line in only when it is one
// statement, a command keyword and what that command takes, with every
// string closed and every bracket matched.
#ifndef ZANDRIFT_ZX81_ENCODE_CHECK_H
#define ZANDRIFT_ZX81_ENCODE_CHECK_H

// The codes of a line's body, its NEWLINE left out, every number with its
// marker and five bytes as encode_line() writes them.  Returns 0 when the
// editor would take the line; else the index + 1 of the code where its
// check stops, with what it wanted there in *why.
long check_line(const unsigned char *codes, unsigned long n, const char **why);

#endif
