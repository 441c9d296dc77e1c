// A recording decoded into programs: its samples into bursts (burst.h),
// bursts into bits (bits.h), bits into bytes and programs (loader.h), with
// the decoder's own evidence, since a ZX81 tape has no checksum:
//  - a program starts only after a long silence, with a byte of clear bits
//    on one channel, which it then keeps to;
//  - a burst that is neither a 0 nor a 1, a silence inside the program
//    longer than the ROM's LOAD waits, or a program that stops before its
//    E_LINE is refused, with the time in the recording;
//  - doubtful bits are counted, and a program with any is refused when the
//    witness (witness.h) finds its structure odd.
#ifndef ZANDRIFT_TAPE_DECODE_H
#define ZANDRIFT_TAPE_DECODE_H

#include "tape.h"

enum { SOURCE_WAV, SOURCE_TZX };

// A recording starts: `channels` channels sampled at `rate`, read from
// `source` (wav_frames or tzx_frames); places are times from its start.
void decode_open(int source, unsigned channels, unsigned long rate);

// The recording's next program, numbered `number`, into the image and p;
// returns 0 when the recording holds no more.
int decode_next(struct tape_program *p, unsigned number);

// Adds "WHERE: m:ss.mmm: " for the sample `at` (after decimation).
void decode_place(char *into, unsigned size, unsigned long at);

#endif
