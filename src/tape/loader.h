// A program as it comes off a tape, a byte at a time, as the ROM's LOAD
// takes it: the name up to the character with bit 7 set, then memory from
// VERSN until the address reaches E_LINE, which arrives among the system
// variables.  Bytes that follow the program closely are kept too, up to
// the end of memory: an emulator's .P file may hold one more.
#ifndef ZANDRIFT_TAPE_LOADER_H
#define ZANDRIFT_TAPE_LOADER_H

#include "tape.h"

#define SYSVARS_THROUGH_E_LINE 13   // bytes from VERSN to E_LINE's high byte

enum { IN_NAME, IN_BODY, PAST_END };

extern int load_state;               // IN_NAME, IN_BODY or PAST_END
extern unsigned long load_need;      // E_LINE - VERSN, once E_LINE has come

// Starts the program `p` (numbered `number`): the image cleared, the name
// first when `named`.
void load_begin(struct tape_program *p, unsigned number, int named);

// Takes the next byte of p.  Returns 0, or why p cannot be a ZX81's
// program (E_LINE inside the system variables, a name that never ends).
const char *load_byte(struct tape_program *p, int byte);

// The place where p stopped, as text for a refusal: "the program stops
// after N of its M bytes", or inside its name.
void load_stopped(const struct tape_program *p, char *into, unsigned size);

// The loaded program is whole: its variables are indexed and the witness
// has looked at it.
void load_end(struct tape_program *p);

#endif
