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

// Fails, saying by how many bytes, when the new image does not fit the
// machine: a 16K ZX81, or the larger memory the old image already needs.
void new_must_fit(void);

#endif
