// --apply: an edited JSON export written back into a .P file.
#ifndef ZANDRIFT_APPLY_APPLY_H
#define ZANDRIFT_APPLY_APPLY_H

#include <stdio.h>

// Reads the game `game` (or `given` in its place, for the fuzzer), whose
// listing must not fail, and the document `json`, and writes to the file
// `out` a new .P file: the game with its database replaced by what the
// document holds.  Writes nothing when anything fails.  Returns the exit
// status.
int apply_json(const char *json, const char *game, FILE *given, const char *out);

// Closes the document that a failure left open.
void apply_clear(void);

#endif
