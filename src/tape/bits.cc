#include "bits.h"

#define PULSE_US 300       // 975 T-states at 3.25 MHz
// What the detector measures, in pulse periods, for the ROM's timings: a
// burst of n pulses spans n - 0.5 periods and the filter and envelope
// stretch it by about one; the 1.3 ms after it measure 3.9 periods.
#define ZERO_PERIODS16 71  // 4.45 periods
#define ONE_PERIODS16 151  // 9.45 periods
#define GAP_PERIODS10 39
#define SPEED_LOW 80       // a first period outside 80%..125% is not believed
#define SPEED_HIGH 125
#define LEARN 8            // a clear bit moves the lengths an eighth of the way

// The limits of a reading, in tenths of a pulse: a 0 is 4, a 1 is 9.  At
// 8 dB of noise a clear bit measures within a pulse of its own.  A burst
// cut short or broken by a dropout leaves a gap unlike the tape's (see
// gap_bands), so a doubtful bit is believed only between usual gaps.
struct band {
    int below;             // lengths below this...
    int bit, verdict;      // ...read so
};
static const struct band bands[] = {
    { 15, A_CLICK, CLEAR },       // shorter than 1.5 pulses: a click, which the ROM passes over
    { 23, NOT_A_BIT, CLEAR },
    { 30, BIT_0, DOUBTFUL },
    { 51, BIT_0, CLEAR },         // 3 to 5 pulses: a clear 0
    { 58, BIT_0, DOUBTFUL },
    { 73, NOT_A_BIT, CLEAR },     // 6 and 7 pulses: neither
    { 80, BIT_1, DOUBTFUL },
    { 101, BIT_1, CLEAR },        // 8 to 10 pulses: a clear 1
    { 111, BIT_1, DOUBTFUL },
    { 0x7FFF, NOT_A_BIT, CLEAR }, // longer than 11 pulses: two bursts run together
};

// The gap before a burst, in hundredths of the tape's usual gap.  A burst that
// lost a pulse or more to a dropout leaves its gap half as long again; a
// burst broken in two leaves a short one between its parts.
struct gap_band {
    unsigned long below;
    int kind, verdict;
};
static const struct gap_band gap_bands[] = {
    { 40, GAP_SHORT, WRONG },
    { 70, GAP_SHORT, DOUBTFUL },
    { 136, GAP_USUAL, CLEAR },    // 0.7 to 1.35: as noise leaves it
    { 160, GAP_LONG, DOUBTFUL },
    { 0xFFFFFFFF, GAP_LONG, WRONG },
};

static const struct gap_band *gap_band_of(const struct rhythm *r, unsigned long samples)
{
    if (r->gap == 0 || samples / 16 > r->gap)
        return &gap_bands[sizeof gap_bands / sizeof gap_bands[0] - 1];
    unsigned long hundredths = samples * 100 / r->gap;   // samples below 16 gaps: no overflow
    unsigned i = 0;
    while (hundredths >= gap_bands[i].below)
        i++;
    return &gap_bands[i];
}

int usual_gap(const struct rhythm *r, unsigned long samples)
{
    return gap_band_of(r, samples)->kind == GAP_USUAL;
}

void rhythm_start(struct rhythm *r, const struct burst *b)
{
    unsigned long nominal16 = burst_samples(PULSE_US) * 16;
    unsigned long p16 = b->period16;
    if (p16 < nominal16 * SPEED_LOW / 100 || p16 > nominal16 * SPEED_HIGH / 100)
        p16 = nominal16;
    r->d0 = p16 * ZERO_PERIODS16 / 16;
    r->d1 = p16 * ONE_PERIODS16 / 16;
    r->gap = p16 * GAP_PERIODS10 / 160;
    r->last_end = b->start;
}

void read_burst(const struct rhythm *r, const struct burst *b, struct reading *out)
{
    long span = (long)(r->d1 - r->d0);
    long len = (long)(b->length16 < 4 * r->d1 ? b->length16 : 4 * r->d1);   // no overflow
    long pulses10 = 40 + 50 * (len - (long)r->d0) / (span > 0 ? span : 1);
    unsigned i = 0;
    while (pulses10 >= bands[i].below)
        i++;
    out->bit = bands[i].bit;
    out->burst = bands[i].verdict;
    out->pulses10 = (int)pulses10;
    out->silence = b->start > r->last_end ? b->start - r->last_end : 0;
    out->gap_kind = GAP_USUAL;
    out->gap = CLEAR;
    if (b->after_silence)
        return;   // the first bit: no gap before it
    const struct gap_band *g = gap_band_of(r, out->silence);
    out->gap_kind = g->kind;
    out->gap = g->verdict;
}

void learn_burst(struct rhythm *r, const struct burst *b, const struct reading *rd)
{
    if (rd->bit == A_CLICK)
        return;
    r->last_end = b->end;
    if (rd->burst != CLEAR || rd->gap != CLEAR || rd->bit == NOT_A_BIT)
        return;
    unsigned long *d = rd->bit == BIT_0 ? &r->d0 : &r->d1;
    *d = (unsigned long)((long)*d + ((long)b->length16 - (long)*d) / LEARN);
    if (!b->after_silence)
        r->gap = (unsigned long)((long)r->gap + ((long)rd->silence - (long)r->gap) / LEARN);
}
