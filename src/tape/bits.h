// Bursts read as bits, as the ROM's LOAD reads them but with more care: by
// its length a burst is a 0 (4 pulses) or a 1 (9 pulses), measured against
// the lengths that the tape's own recent clear bits had, so the tape's
// speed, its wow and the filter's stretch are taken out.  A burst far from
// both is no bit; one a little off, or one after a gap unlike the tape's
// own, is a doubtful bit.
#ifndef ZANDRIFT_TAPE_BITS_H
#define ZANDRIFT_TAPE_BITS_H

#include "burst.h"

enum { BIT_0, BIT_1, NOT_A_BIT, A_CLICK };
enum { SURE, DOUBT_BURST, DOUBT_SHORT_GAP, DOUBT_LONG_GAP };

// A channel's rhythm: what its recent clear bits measured.
struct rhythm {
    unsigned long d0, d1;     // the length of a 0 and of a 1, in 1/16 samples
    unsigned long gap;        // the gap between two bits, in samples
    unsigned long last_end;   // the end of the last burst that was no click
};

// What one burst means.
struct reading {
    int bit;                  // BIT_0, BIT_1, NOT_A_BIT or A_CLICK
    int doubt;                // SURE, or what is doubtful about it
    int pulses10;             // its length in pulses, in tenths
    unsigned long gap;        // the silence before it, from the last burst
};

// Starts a rhythm from the first burst after a silence: the tape's speed
// from its pulses' period, and the ZX81's timings.
void rhythm_start(struct rhythm *r, const struct burst *b);

// What burst b means in rhythm r.
void read_burst(const struct rhythm *r, const struct burst *b, struct reading *out);

// Takes b into r: a clear bit refines the lengths and the gap.
void learn_burst(struct rhythm *r, const struct burst *b, const struct reading *rd);

#endif
