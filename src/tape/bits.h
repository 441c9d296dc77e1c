// Bursts read as bits, as the ROM's LOAD reads them but with more care: by
// its length a burst is a 0 (4 pulses) or a 1 (9 pulses), measured against
// the lengths that the tape's own recent clear bits had, so the tape's
// speed, its wow and the filter's stretch are taken out.  Each burst and
// the gap before it get a verdict of their own.
#ifndef ZANDRIFT_TAPE_BITS_H
#define ZANDRIFT_TAPE_BITS_H

#include "burst.h"

enum { BIT_0, BIT_1, NOT_A_BIT, A_CLICK };
// A burst's or a gap's verdict: as the tape's own, a little off (doubtful),
// or too far off to be either.
enum { CLEAR, DOUBTFUL, WRONG };
enum { GAP_USUAL, GAP_SHORT, GAP_LONG };

// A channel's rhythm: what its recent clear bits measured.
struct rhythm {
    unsigned long d0, d1;     // the length of a 0 and of a 1, in 1/16 samples
    unsigned long gap;        // the gap between two bits, in samples
    unsigned long last_end;   // the end of the last burst that was no click
};

// What one burst means.
struct reading {
    int bit;                  // BIT_0, BIT_1, NOT_A_BIT or A_CLICK
    int burst;                // CLEAR or DOUBTFUL (a bit only)
    int gap_kind;             // GAP_USUAL, GAP_SHORT or GAP_LONG
    int gap;                  // CLEAR, DOUBTFUL or WRONG
    int pulses10;             // its length in pulses, in tenths
    unsigned long silence;    // the silence before it, from the last burst
};

// Starts a rhythm from the first burst after a silence: the tape's speed
// from its pulses' period, and the ZX81's timings.
void rhythm_start(struct rhythm *r, const struct burst *b);

// What burst b means in rhythm r.
void read_burst(const struct rhythm *r, const struct burst *b, struct reading *out);

// Whether a silence of `samples` would be an usual gap in r.
int usual_gap(const struct rhythm *r, unsigned long samples);

// Takes b into r: a clear bit after an usual gap refines the lengths and
// the gap.
void learn_burst(struct rhythm *r, const struct burst *b, const struct reading *rd);

#endif
