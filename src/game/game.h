// The game as a whole: one reset of everything known of the loaded program.
#ifndef ZANDRIFT_GAME_GAME_H
#define ZANDRIFT_GAME_GAME_H

#include <stdio.h>

// An empty image, zero figures and no index of anything.
void clear_game(void);

// clear_game, then the .P file `in` loaded.  Returns 0, or the error number
// of a read that failed; `*loaded` gets the bytes loaded.
int load_game(FILE *in, unsigned long *loaded);

#endif
