// A recording's pulses found as bursts.  Each channel goes through a
// band-pass filter at the pulses' 3.3 kHz, which takes away DC, hum and
// most of the noise; the filter's envelope is compared with the
// recording's own level in bursts and in silence, so a burst is where the
// envelope rises and falls, whatever the recording's volume and polarity.
// The filter's zero crossings inside a burst give the pulses' period: the
// tape's speed.
#ifndef ZANDRIFT_TAPE_BURST_H
#define ZANDRIFT_TAPE_BURST_H

#define BURST_CHANNELS 2
#define BURST_RATE_MAX 96000   // faster recordings are averaged down to this
#define RISE_STEPS 12          // the envelope's rise, logged at each doubling
#define ROM_SILENCE_US 5400    // the ROM's LOAD gives up after 256 waits of 68 T-states

enum { EV_NONE, EV_BURST, EV_SILENCE, EV_LONG_SILENCE };

// One burst as measured; times are in samples after decimation.
struct burst {
    unsigned long start;      // where the envelope rose over `on`
    unsigned long end;        // where it fell below `off` for good
    unsigned long length16;   // in 1/16 samples, from its rise to its fall,
                              // both at the thresholds of a known level
    unsigned long period16;   // the pulses' period in 1/16 samples, 0: unknown
    unsigned long gap;        // samples of silence before it
    int peak;                 // the envelope's height in it
    int after_silence;        // 1: a silence the ROM gives up in, or the
                              // recording's start, before it
};

// One channel's detector.
struct channel {
    int x1, x2, y1, y2;       // the filter's last inputs and outputs
    int env, prev;            // the envelope: |output| in 1/256, smoothed
    int floor;                // the envelope's least in recent windows: noise
    int least;                // its least in this window
    int level;                // the envelope at the height of recent bursts
    int on, off;              // the envelope's thresholds, from floor and level
    int state;                // quiet, in a burst, or maybe at its end
    int below;                // the filter's output was last below -hyst
    int peak;                 // the envelope's height in this burst
    int told;                 // the silence events given since the last burst
    unsigned long t;          // samples seen
    unsigned long start;      // this burst's start
    unsigned long fall;       // where the envelope last fell below `off`
    unsigned long fall16;     // the same in 1/16 samples
    unsigned rises;           // the rise's log: times in 1/16 samples
    unsigned long rise_t[RISE_STEPS];
    int rise_v[RISE_STEPS];   // and the envelope then
    unsigned long end;        // the last burst's end
    unsigned long ups;        // the filter's rising crossings in this burst
    unsigned long first_up, last_up;
    unsigned long ups_at_fall, last_up_at_fall;
    struct burst last;        // the burst that ended last
};

extern struct channel chan[BURST_CHANNELS];   // set by bursts_open, bursts_feed
extern unsigned long burst_rate;     // samples a second after decimation
extern unsigned burst_decimation;    // source samples averaged into one
extern int event_channel;            // the channel of the last event

// Starts the detector on `channels` channels sampled at `rate`.
void bursts_open(unsigned channels, unsigned long rate);

// Averages the source samples s[0..n) in place, `burst_decimation` into
// one, for channel `c`; returns how many samples are left.
unsigned bursts_decimate(short *s, unsigned n, int c);

// Feeds n samples of each channel (s1 unused in mono) until the first
// event; returns it (EV_NONE when all were taken), with `event_channel`
// and, for EV_BURST, that channel's `last` burst.  `*used` gets the
// samples taken.
int bursts_feed(const short *s0, const short *s1, unsigned n, unsigned *used);

// The recording has ended: a burst that is still open ends here.  Returns
// EV_BURST for each open one, one a call, and EV_NONE when none is left.
int bursts_finish(void);

// Samples after decimation for `us` microseconds.
unsigned long burst_samples(unsigned long us);

#endif
