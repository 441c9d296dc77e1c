#include "wavout.h"

#include <string.h>

#include "../zx81/snap.h"
#include "sink.h"
#include "tapename.h"

#define CLOCK 3250000UL       // the ZX81's T-states a second
#define PULSE_HIGH 488
#define PULSE 975             // 488 high and 487 low
#define AFTER_BURST 4225      // the silence after each burst
#define ZERO_PULSES 4
#define ONE_PULSES 9
#define MS_T 3250             // T-states a millisecond
#define LEAD_MS 5000          // SAVE's silence before the name
#define TRAIL_MS 1000         // and some after the program, for the player
#define SILENCE 128           // 8-bit samples are unsigned
#define SWING 112             // a pulse's high and low, either side of silence
#define BIT_MAX ((ONE_PULSES * PULSE + AFTER_BURST) * 192000UL / CLOCK + 2)   // at the highest rate
#define WAV_HEADER 44
#define PCM 1

// A bit's samples: its burst, then silence to the longest it can take.
static unsigned char zero_bit[BIT_MAX], one_bit[BIT_MAX];
static unsigned long pattern_rate;
static unsigned long frac;    // T-states times the rate, short of a sample
static unsigned long count;   // samples so far
static int dry;               // counting, not writing

// A span of T-states at the rate: whole samples, and the rest in T-states
// times the rate, so that each span costs no division.
struct span {
    unsigned long samples, rest;
};
static struct span zero_span, one_span, ms_span;

// A bit of `pulses` pulses sampled from its start at `rate`.
static void make_bit(unsigned char *to, unsigned pulses, unsigned long rate)
{
    for (unsigned long k = 0; k < BIT_MAX; k++) {
        unsigned long t = k * CLOCK / rate;   // k < 770 and CLOCK < 2^22: no overflow
        to[k] = (unsigned char)(t >= pulses * PULSE ? SILENCE
                                : t % PULSE < PULSE_HIGH ? SILENCE + SWING : SILENCE - SWING);
    }
}

static struct span span_of(unsigned long t, unsigned long rate)
{
    struct span s;
    s.samples = t * rate / CLOCK;   // t at most 13,000 and rate at most 192,000: no overflow
    s.rest = t * rate % CLOCK;
    return s;
}

static void patterns(unsigned long rate)
{
    if (pattern_rate == rate)
        return;
    make_bit(zero_bit, ZERO_PULSES, rate);
    make_bit(one_bit, ONE_PULSES, rate);
    zero_span = span_of(ZERO_PULSES * PULSE + AFTER_BURST, rate);
    one_span = span_of(ONE_PULSES * PULSE + AFTER_BURST, rate);
    ms_span = span_of(MS_T, rate);
    pattern_rate = rate;
}

// The samples for one more span.
static unsigned long advance(const struct span *s)
{
    unsigned long n = s->samples;
    frac += s->rest;
    if (frac >= CLOCK) {
        frac -= CLOCK;
        n++;
    }
    count += n;
    return n;
}

static void silence(unsigned long ms)
{
    for (unsigned long i = 0; i < ms; i++) {
        unsigned long n = advance(&ms_span);
        if (!dry)
            sink_repeat(SILENCE, n);
    }
}

static void send_byte(int byte)
{
    for (int bit = 7; bit >= 0; bit--) {
        int one = (byte >> bit) & 1;
        unsigned long n = advance(one ? &one_span : &zero_span);
        if (dry)
            continue;
        memcpy(sink_reserve(n), one ? one_bit : zero_bit, n);
        sink_commit(n);
    }
}

static void send(const unsigned char *name, unsigned name_length, unsigned long length,
                 unsigned long rate)
{
    frac = 0;
    patterns(rate);
    silence(LEAD_MS);
    for (unsigned i = 0; i < name_length; i++)
        send_byte(name[i] | (i + 1 == name_length ? NAME_END : 0));
    for (unsigned long i = 0; i < length; i++)
        send_byte(peek8(VERSN + (long)i));
    silence(TRAIL_MS);
}

void wav_header(unsigned long rate, unsigned long samples)
{
    sink_bytes((const unsigned char *)"RIFF", 4);
    sink_le(WAV_HEADER - 8 + samples + (samples & 1), 4);
    sink_bytes((const unsigned char *)"WAVEfmt ", 8);
    sink_le(16, 4);
    sink_le(PCM, 2);
    sink_le(1, 2);       // mono
    sink_le(rate, 4);
    sink_le(rate, 4);    // bytes a second
    sink_le(1, 2);       // bytes a frame
    sink_le(8, 2);       // bits a sample
    sink_bytes((const unsigned char *)"data", 4);
    sink_le(samples, 4);
}

unsigned long wav_program(const unsigned char *name, unsigned name_length,
                          unsigned long length, unsigned long rate)
{
    dry = 0;
    count = 0;
    send(name, name_length, length, rate);
    return count;
}

unsigned long wav_samples(const unsigned char *name, unsigned name_length,
                          unsigned long length, unsigned long rate)
{
    dry = 1;
    count = 0;
    send(name, name_length, length, rate);
    return count;
}
