// Which programs of a tape a run takes: the first, the Nth, the first of a
// name, or every one.
#ifndef ZANDRIFT_TAPE_CHOICE_H
#define ZANDRIFT_TAPE_CHOICE_H

#include "tape.h"

struct tape_choice {
    unsigned number;     // the Nth; 0 (and no name): the first
    const char *name;    // the first of this name, or 0
    int all;             // 1: every program
};

// Whether `p` is a program that `c` takes.
int tape_wanted(const struct tape_choice *c, const struct tape_program *p);

// Ends the run for a choice that none of the tape's `count` programs met.
[[noreturn]] void tape_not_there(const struct tape_choice *c, unsigned count);

#endif
