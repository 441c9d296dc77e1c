#include "wavout.h"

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
#define BURST_MAX (ONE_PULSES * PULSE * 192000UL / CLOCK + 2)   // at the highest rate
#define WAV_HEADER 44
#define PCM 1

static unsigned char zero_burst[BURST_MAX], one_burst[BURST_MAX];
static unsigned long zero_len, one_len, pattern_rate;
static unsigned long frac;    // T-states times the rate, short of a sample
static unsigned long count;   // samples so far
static int dry;               // counting, not writing

// A burst of `pulses` pulses sampled from its start at `rate`.
static unsigned long make_burst(unsigned char *to, unsigned pulses, unsigned long rate)
{
    unsigned long n = (pulses * (unsigned long)PULSE * rate + CLOCK - 1) / CLOCK;
    for (unsigned long k = 0; k < n; k++) {
        unsigned long t = k * CLOCK / rate;   // k < 520 and CLOCK < 2^22: no overflow
        to[k] = (unsigned char)(t % PULSE < PULSE_HIGH ? SILENCE + SWING : SILENCE - SWING);
    }
    return n;
}

static void patterns(unsigned long rate)
{
    if (pattern_rate == rate)
        return;
    zero_len = make_burst(zero_burst, ZERO_PULSES, rate);
    one_len = make_burst(one_burst, ONE_PULSES, rate);
    pattern_rate = rate;
}

// The samples for `t` more T-states.
static unsigned long advance(unsigned long t, unsigned long rate)
{
    frac += t * rate;   // t at most 13,000 and rate at most 192,000: no overflow
    unsigned long n = frac / CLOCK;
    frac %= CLOCK;
    count += n;
    return n;
}

static void silence(unsigned long ms, unsigned long rate)
{
    for (unsigned long i = 0; i < ms; i++) {
        unsigned long n = advance(MS_T, rate);
        if (!dry)
            sink_repeat(SILENCE, n);
    }
}

static void send_byte(int byte, unsigned long rate)
{
    for (int bit = 7; bit >= 0; bit--) {
        int one = (byte >> bit) & 1;
        unsigned long n = advance((one ? ONE_PULSES : ZERO_PULSES) * PULSE + AFTER_BURST, rate);
        if (dry)
            continue;
        unsigned long len = one ? one_len : zero_len;
        sink_bytes(one ? one_burst : zero_burst, len);
        sink_repeat(SILENCE, n - len);
    }
}

static void send(const unsigned char *name, unsigned name_length, unsigned long length,
                 unsigned long rate)
{
    frac = 0;
    patterns(rate);
    silence(LEAD_MS, rate);
    for (unsigned i = 0; i < name_length; i++)
        send_byte(name[i] | (i + 1 == name_length ? NAME_END : 0), rate);
    for (unsigned long i = 0; i < length; i++)
        send_byte(peek8(VERSN + (long)i), rate);
    silence(TRAIL_MS, rate);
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
