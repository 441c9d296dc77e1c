// Short texts made into a buffer: the tape's refusals and warnings, which
// a scan keeps for its rows while the output is busy with other things.
#ifndef ZANDRIFT_TAPE_NOTE_H
#define ZANDRIFT_TAPE_NOTE_H

#include <stdarg.h>

// Appends to the text in `into` (`size` bytes, NUL-ended) as the format
// says: %s, %c, %d, %u and %lu, and %T for a time given as a sample and a
// rate (two unsigned longs), written m:ss.mmm.  A text too long is cut.
void add_note(char *into, unsigned size, const char *fmt, ...);
void add_note_v(char *into, unsigned size, const char *fmt, va_list ap);

#endif
