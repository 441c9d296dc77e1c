// The one row or element of a character array that a section is working
// on, decoded.  The one-item writers (show_word, show_room, show_msg,
// show_obj) decode into storage of their own and never touch it.
#ifndef ZANDRIFT_GAME_TXTBUF_H
#define ZANDRIFT_GAME_TXTBUF_H

#include "../zx81/charset.h"

extern char txtbuf[DECODE_SIZE];   // written by the section's cursor

#endif
