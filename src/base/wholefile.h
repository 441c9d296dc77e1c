// A binary output written whole or not at all.  whole_open gives a stream
// to a temporary file in the target's folder; whole_commit checks that
// every write, the flush and the close went well, and only then does the
// file take the target's place.  On any failure, on whole_abandon, and when
// the run is interrupted (Ctrl-C), the temporary file is removed and the
// target keeps its bytes.  A target that exists keeps its permissions; one
// that is no regular file (a terminal, /dev/stdout, a pipe, a device) is
// written directly.  One such file at a time.
#ifndef ZANDRIFT_BASE_WHOLEFILE_H
#define ZANDRIFT_BASE_WHOLEFILE_H

#include <stdio.h>

// The stream for the file that is to become `name`, a name that must stay
// as it is until the commit; 0, with errno set, when it cannot be made (an
// existing target that may not be written is refused so, too).
FILE *whole_open(const char *name);

// Closes the stream and puts the file in the target's place.  Returns 0,
// or the error number of what failed: then nothing is left of the file,
// and an existing target keeps its bytes.
int whole_commit(void);

// Closes and removes the file being written, if there is one.
void whole_abandon(void);

#endif
