// The new image that --apply lays out, byte by byte from VERSN, with the
// map from the old image's addresses to the new one's.
#ifndef ZANDRIFT_APPLY_NEWIMAGE_H
#define ZANDRIFT_APPLY_NEWIMAGE_H

#include "../zx81/snap.h"

extern unsigned char new_image[LOAD_MAX];   // from VERSN; set by the layout
extern unsigned long new_size;              // bytes of it in use

// The new image empty, its map too; the old file ends before `file_end`.
void new_begin(long file_end);
// The address just past the old file's last byte.
long old_file_end(void);
// With `on`, what follows is laid out only to check it: no byte is written
// and the map does not change, till new_dry(0).
void new_dry(int on);
// Whether the layout is such a check.
int new_checking(void);

// The address at which the next byte goes.
long new_here(void);

// Bytes into the new image; fail when it would pass 65535.
void new_byte(int b);
void new_word(unsigned v);      // little-endian
void new_codes(const unsigned char *codes, unsigned long n);
// The old image's bytes from `from` to `to` (exclusive), unchanged: the
// map sends every address among them to its new place.
void new_copy(long from, long to);
// An entry kept as it stands: new_copy() up to the old file's end, for
// what lies past it is no part of the file.
void new_keep(long from, long to);
// What replaces the old bytes from `from` to `to` begins here: the map
// sends an address among them as far into the new bytes, or to their end
// when they are fewer.
void new_replaces(long from, long to);

// Where the old address `a` lies in the new image.
long new_address(long a);

// Moves every system variable that points into or past the program with
// what it points at.
void new_system_variables(void);

// A 16K ZX81: RAMTOP at 32768.  Its ROM lays out the whole display file,
// 24 lines of 32 characters, each with its NEWLINE, and one NEWLINE before
// them, at the first CLS (or when the screen fills), whatever a game saved
// on a smaller machine holds.
#define SIXTEEN_K_TOP 32768L
#define FULL_DISPLAY 793

// The room a game takes above STKEND while it runs, from the ROM's needs.
#define ROM_RESERVE 36         // TEST-ROOM keeps 36 bytes below the machine stack
#define STACK_FLOOR 4          // below RAMTOP: the GOSUB stack's end mark, ERR_SP's return
#define GOSUB_ROOM (2 * 8)     // a line number for each GOSUB, eight deep
#define ROM_CALLS 24           // the ROM's own calls while a line runs
#define CALCULATOR_ROOM (5 * 10)   // ten five-byte values on the calculator's stack
#define COMMAND_ROOM (34 + 35) // a command of 32 characters: in the edit line with
                               // the cursor and NEWLINE, then in its variable
#define RUNNING_ROOM (ROM_RESERVE + STACK_FLOOR + GOSUB_ROOM + ROM_CALLS \
                      + CALCULATOR_ROOM + COMMAND_ROOM)

// Fails, saying by how many bytes, when the new image does not fit the
// machine: a 16K ZX81, counting its full display file and the room to run
// in, or the larger memory the old image already needs so counted.
void new_must_fit(void);

#endif
