// --apply: an edited JSON export written back into a .P file.
#ifndef ZANDRIFT_APPLY_APPLY_H
#define ZANDRIFT_APPLY_APPLY_H

#include <stdio.h>

#include "../tape/choice.h"

// Where the new game goes: a .P file, or the tape form that the file's
// extension names (tapeout.h), with the name the tape gives it.
struct apply_target {
    const char *path;
    const char *tape_name;   // the name asked for, or 0: the game's own
    unsigned long rate;      // a WAV's samples a second
};

// Reads the program of the game `game` (or of `given` in its place, for
// the fuzzer) that `c` names, whose listing must not fail, and the
// document `json`, and writes to the target the game with its database
// replaced by what the document holds.  Writes nothing when anything
// fails.  Returns the exit status.
int apply_json(const char *json, const char *game, FILE *given,
               const struct tape_choice *c, const struct apply_target *to);

// Closes the document that a failure left open.
void apply_clear(void);

#endif
