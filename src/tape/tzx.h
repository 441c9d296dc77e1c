// A TZX tape image (version 1.20).  Its ZX81 programs are the generalized
// data blocks (0x19) whose two symbols are bursts of 4 and 9 pulses,
// whatever their pulse lengths, in the layout of 1.20 or in the older one
// that early ZX81 emulators wrote; direct recordings (0x15) and CSW
// recordings (0x18) go through the recording decoder.  Every other block
// is passed over by its length.
#ifndef ZANDRIFT_TAPE_TZX_H
#define ZANDRIFT_TAPE_TZX_H

#include "tape.h"

#define TZX_SIGNATURE "ZXTape!\x1A"
#define TZX_HEADER_SIZE 10    // the signature and the version

// Reads the header.
void tzx_open(void);

// The tape's next program, numbered `number`; 0 when it holds no more.
int tzx_next(struct tape_program *p, unsigned number);

// Samples of the recording block being decoded: up to `n` into s.
unsigned tzx_frames(short *s, unsigned n);

#endif
