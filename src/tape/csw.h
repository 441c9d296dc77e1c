// A CSW recording (a TZX block 0x18): the lengths of its pulses, plain
// ("RLE") or in a zlib stream ("Z-RLE"), as samples that change level at
// each pulse.
#ifndef ZANDRIFT_TAPE_CSW_H
#define ZANDRIFT_TAPE_CSW_H

#define CSW_RLE 1
#define CSW_Z_RLE 2
#define CSW_LEVEL 16000        // the samples' height, either way

extern unsigned long csw_rate;   // samples a second given out; set by csw_start

// Starts the pulses: `n` bytes of the tape, compressed as `kind`, sampled
// at `rate`, which faster recordings give out divided by a power of two.
void csw_start(unsigned long n, int kind, unsigned long rate);

// Up to `n` samples into s; 0 at the end of the recording.
unsigned csw_frames(short *s, unsigned n);

// Passes over what is left of the pulses.
void csw_stop(void);

#endif
