// The check's findings handed out in the order of their addresses, in fixed
// memory.
//
// The rules walk the game section by section (the two tables, the exits,
// the start positions, the object words, the texts, the notes), and the
// sections' arrays and lines lie in the image in no fixed order, so the
// findings come out of a walk unsorted.  Sorting them all would need room
// for every finding, and the DOS program has room for HELD (6).  So a walk
// holds only the HELD first findings after the last one handed out, and
// hands those out in order; when they are gone, the rules walk again, each
// section from the row that holds the last finding handed out, and stop a
// section once everything still to come in it lies past what they hold.
#ifndef ZANDRIFT_GAME_FINDORDER_H
#define ZANDRIFT_GAME_FINDORDER_H

#include "findings.h"

// Forgets what was handed out: the next walk begins at the first finding.
void order_start(void);
// A walk begins, in its first section, holding nothing.  With `hold` 0 it
// lets every finding go.
void order_walk(int hold);
// The walk goes on to its next section.
void order_section(void);
// A finding of the walk, kept when it is one of the HELD first after the
// last handed out.  Its section and place among the findings at its
// address are filled in.
void order_offer(struct finding *f);
// Whether the walk can stop its section before the item at `address`: it
// holds HELD findings, all before that address, which only grows from here.
int order_past(address32 address);
// The walk's held findings put in order, to be handed out.
void order_sort(void);

// The next held finding; 0 when the walk's are all handed out.
const struct finding *order_next(void);
// The last finding handed out; 0 before the first.
const struct finding *order_last(void);
// Whether findings are left for another walk.
int order_more(void);

#endif
