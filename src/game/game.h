// The game as a whole: one reset of everything known of the loaded program.
#ifndef ZANDRIFT_GAME_GAME_H
#define ZANDRIFT_GAME_GAME_H

#include <stdio.h>

#include "../tape/choice.h"

// An empty image, zero figures and no index of anything.
void clear_game(void);

// clear_game, then the .P file `in` loaded.  Returns 0, or the error number
// of a read that failed; `*loaded` gets the bytes loaded.
int load_game(FILE *in, unsigned long *loaded);

// The program in the image as its tape gave it; set by next_game.
extern struct tape_program game_tape;

// The next program of the tape that tape_open opened, loaded with nothing
// known of the one before; returns 0 after the last.
int next_game(void);

// The program that `c` takes (the first of them) of the tape that
// tape_open opened, loaded.  A refused program, or none to take, ends the
// run; a program that the structure's witness finds odd is warned of.
void take_game(const struct tape_choice *c);

#endif
