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

// The limits of a reading, in tenths of a pulse: a 0 is 4, a 1 is 9.
struct band {
    int below;             // lengths below this...
    int bit, doubt;        // ...read so
};
static const struct band bands[] = {
    { 15, A_CLICK, SURE },        // shorter than 1.5 pulses: a click, as the ROM has it
    { 20, NOT_A_BIT, SURE },
    { 30, BIT_0, DOUBT_BURST },
    { 51, BIT_0, SURE },          // 3 to 5 pulses: a clear 0
    { 61, BIT_0, DOUBT_BURST },
    { 70, NOT_A_BIT, SURE },      // 6 and 7 pulses: neither
    { 80, BIT_1, DOUBT_BURST },
    { 101, BIT_1, SURE },         // 8 to 10 pulses: a clear 1
    { 116, BIT_1, DOUBT_BURST },
    { 0x7FFF, NOT_A_BIT, SURE },  // longer than 11.5 pulses: two bursts run together
};

void rhythm_start(struct rhythm *r, const struct burst *b)
{
    unsigned long nominal16 = burst_samples(PULSE_US) * 16;
    unsigned long p16 = b->period16;
    if (p16 * 100 < nominal16 * SPEED_LOW || p16 * 100 > nominal16 * SPEED_HIGH)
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
    out->doubt = bands[i].doubt;
    out->pulses10 = (int)pulses10;
    out->gap = b->start > r->last_end ? b->start - r->last_end : 0;
    if (b->after_silence || out->doubt != SURE || out->bit >= NOT_A_BIT)
        return;
    if (2 * out->gap < r->gap)
        out->doubt = DOUBT_SHORT_GAP;     // a burst broken in two?
    else if (5 * out->gap > 9 * r->gap)
        out->doubt = DOUBT_LONG_GAP;      // a burst lost?
}

void learn_burst(struct rhythm *r, const struct burst *b, const struct reading *rd)
{
    if (rd->bit == A_CLICK)
        return;
    r->last_end = b->end;
    if (rd->doubt != SURE || rd->bit == NOT_A_BIT)
        return;
    unsigned long *d = rd->bit == BIT_0 ? &r->d0 : &r->d1;
    *d = (unsigned long)((long)*d + ((long)b->length16 - (long)*d) / LEARN);
    if (!b->after_silence)
        r->gap = (unsigned long)((long)r->gap + ((long)rd->gap - (long)r->gap) / LEARN);
}
