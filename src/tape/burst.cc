#include "burst.h"

// The ZX81's pulse: 975 T-states at 3.25 MHz, 300 microseconds.
#define PULSE_HZ 3333
#define FILTER_Q 1.5          // wide enough for a tape 10% off speed, with wow
#define Q14 16384             // the filter's coefficients in 1/16384
#define INPUT_SHIFT 2         // 16-bit samples to 14 bits: no sum overflows
#define ENV_US 150            // the envelope's time constant: half a pulse
#define HOLD_US 250           // a burst ends after this long below `off`
#define WINDOW_US 8000        // the floor's window: holds a whole gap between bits
#define LONG_SILENCE_US 200000   // a silence that ends a program for good
#define LEVEL_HOLD_US 100000  // after this long a silence lowers `level`
#define FLOOR_ON 10           // the noise's peaks stand this far over its least
#define FLOOR_OFF 7
#define MIN_ON (8 << 8)       // thresholds over digital silence
#define MIN_OFF (6 << 8)

enum { QUIET, IN_BURST, FALLING };

struct channel chan[BURST_CHANNELS];
unsigned long burst_rate;
unsigned burst_decimation;
int event_channel;

static unsigned channels;
static int b0, c1, c2;        // y = (b0 (x - x2) + c1 y1 + c2 y2) / Q14
static unsigned env_shift;
static unsigned long window_mask;
static unsigned long hold, rom_silence, long_silence, level_hold;
static int acc[BURST_CHANNELS];       // the decimation's partial sums
static unsigned acc_n[BURST_CHANNELS];
static int stepped0;   // channel 0 has taken the next call's first sample

unsigned long burst_samples(unsigned long us)
{
    return (us * (burst_rate / 100) + 5000) / 10000;   // rates are whole hundreds or near
}

// cos and sin by their series, for the filter's coefficients once.
static double series(double x, int odd)
{
    double term = odd ? x : 1, sum = term;
    for (int k = odd ? 2 : 1; k < 30; k += 2) {   // the factorial's next two factors
        term *= -x * x / (k * (k + 1));
        sum += term;
    }
    return sum;
}

static int to_q14(double v)
{
    return (int)(v >= 0 ? v * Q14 + 0.5 : v * Q14 - 0.5);
}

static unsigned log2_of(unsigned long n)
{
    unsigned k = 0;
    while (n > 1) {
        n >>= 1;
        k++;
    }
    return k;
}

static void set_filter(void)
{
    double w = 2 * 3.14159265358979 * PULSE_HZ / (double)burst_rate;
    double alpha = series(w, 1) / (2 * FILTER_Q);
    b0 = to_q14(alpha / (1 + alpha));
    c1 = to_q14(2 * series(w, 0) / (1 + alpha));
    c2 = to_q14(-(1 - alpha) / (1 + alpha));
}

void bursts_open(unsigned n, unsigned long rate)
{
    channels = n;
    burst_decimation = 1;
    while (rate / burst_decimation > BURST_RATE_MAX)
        burst_decimation *= 2;
    burst_rate = rate / burst_decimation;
    set_filter();
    env_shift = log2_of(burst_samples(ENV_US) + 1);
    window_mask = (2UL << log2_of(burst_samples(WINDOW_US))) - 1;   // rounded up
    hold = burst_samples(HOLD_US);
    rom_silence = burst_samples(ROM_SILENCE_US);
    long_silence = burst_samples(LONG_SILENCE_US);
    level_hold = burst_samples(LEVEL_HOLD_US);
    stepped0 = 0;
    for (unsigned c = 0; c < BURST_CHANNELS; c++) {
        struct channel *ch = &chan[c];
        *ch = channel();
        ch->on = MIN_ON;
        ch->off = MIN_OFF;
        ch->told = EV_LONG_SILENCE;   // the recording's start counts as a long silence
        acc[c] = 0;
        acc_n[c] = 0;
    }
}

unsigned bursts_decimate(short *s, unsigned n, int c)
{
    unsigned k = 0;
    for (unsigned i = 0; i < n; i++) {
        acc[c] += s[i];
        if (++acc_n[c] == burst_decimation) {
            s[k++] = (short)(acc[c] / (int)burst_decimation);
            acc[c] = 0;
            acc_n[c] = 0;
        }
    }
    return k;
}

static int max3(int a, int b, int c)
{
    int m = a > b ? a : b;
    return m > c ? m : c;
}

// The thresholds: over the noise, and at a fraction of the bursts' height.
static void set_thresholds(struct channel *ch)
{
    int height = ch->state == QUIET || ch->level > ch->peak ? ch->level : ch->peak;
    ch->on = max3(MIN_ON, FLOOR_ON * ch->floor, ch->level / 20 * 9);
    ch->off = max3(MIN_OFF, FLOOR_OFF * ch->floor, height / 10 * 3);
}

// The floor is the envelope's least value in each window of a few
// milliseconds: windows that hold a burst hold a gap too, in which the
// envelope falls to the noise, so the floor is the noise's level whether
// bursts come or not.
static void follow_floor(struct channel *ch)
{
    if (ch->env < ch->least)
        ch->least = ch->env;
    if ((ch->t & window_mask) != 0)
        return;
    ch->floor = ch->floor ? ch->floor + (ch->least - ch->floor) / 4 : ch->least;
    ch->least = ch->env;
    if (ch->state == QUIET && ch->t - ch->end > level_hold)
        ch->level -= ch->level >> 3;   // a long silence: the next tape may be quieter
    set_thresholds(ch);
}

// The silence events, each once in a silence.
static int silence(struct channel *ch)
{
    unsigned long quiet = ch->t - ch->end;
    if (ch->told < EV_SILENCE && quiet >= rom_silence) {
        ch->told = EV_SILENCE;
        return EV_SILENCE;
    }
    if (ch->told < EV_LONG_SILENCE && quiet >= long_silence) {
        ch->told = EV_LONG_SILENCE;
        return EV_LONG_SILENCE;
    }
    return EV_NONE;
}

// Where between the last sample and this one the envelope crossed `level`,
// in 1/16 samples.
static unsigned long crossing(const struct channel *ch, int level)
{
    long rise = (long)ch->env - ch->prev;
    long part = rise ? ((long)level - ch->prev) * 16 / rise : 16;
    if (part < 0)
        part = 0;
    return (ch->t - 1) * 16 + (unsigned long)(part > 16 ? 16 : part);
}

static void log_rise(struct channel *ch, unsigned long t16, int v)
{
    if (ch->rises < RISE_STEPS) {
        ch->rise_t[ch->rises] = t16;
        ch->rise_v[ch->rises++] = v;
    }
}

static void begin_burst(struct channel *ch)
{
    ch->state = IN_BURST;
    ch->last.gap = ch->t - ch->end;
    ch->last.after_silence = ch->told >= EV_SILENCE;
    ch->start = ch->t;
    ch->peak = ch->env;
    ch->ups = 0;
    ch->below = 0;
    ch->rises = 0;
    log_rise(ch, crossing(ch, ch->on), ch->on);
}

// Where the envelope rose through the threshold that the bursts after it
// will start at: so the first burst after a silence, met at a lower
// threshold, measures as the others do.
static unsigned long start16(const struct channel *ch)
{
    int target = ch->peak / 20 * 9;
    unsigned k = 0;
    while (k + 1 < ch->rises && ch->rise_v[k + 1] <= target)
        k++;
    if (target <= ch->rise_v[k] || k + 1 == ch->rises)
        return ch->rise_t[k];
    long dv = ((long)ch->rise_v[k + 1] - ch->rise_v[k]) >> 8;   // in whole steps of
    long dt = (long)(ch->rise_t[k + 1] - ch->rise_t[k]);         // the envelope: a rise
    long part = ((long)target - ch->rise_v[k]) >> 8;             // of a few samples and
    return ch->rise_t[k] + (unsigned long)(dv > 0 ? dt * part / dv : 0);   // 32 bits hold it
}

static void end_burst(struct channel *ch)
{
    struct burst *b = &ch->last;
    unsigned long from = start16(ch);
    b->start = ch->start;
    b->end = ch->fall;
    b->peak = ch->peak;
    unsigned long d = ch->fall16 - from;   // times in 1/16 samples may wrap: their difference not
    b->length16 = d < 0x80000000UL ? d : 0;
    b->period16 = ch->ups_at_fall >= 3
        ? ((ch->last_up_at_fall - ch->first_up) << 4) / (ch->ups_at_fall - 1) : 0;
    ch->end = ch->fall;
    ch->state = QUIET;
    ch->told = EV_NONE;
    ch->level = ch->level ? ch->level + (ch->peak - ch->level) / 4 : ch->peak;
    set_thresholds(ch);
}

// The filter's rising zero crossings, with hysteresis at a quarter of the
// burst's height: the pulses' period.
static void count_up(struct channel *ch, int y)
{
    int hyst = ch->peak >> 10;
    if (y < -hyst) {
        ch->below = 1;
    } else if (y > hyst && ch->below) {
        ch->below = 0;
        if (ch->ups++ == 0)
            ch->first_up = ch->t;
        ch->last_up = ch->t;
    }
}

// One sample through one channel's detector; returns an event.
static inline int step(struct channel *ch, int x)
{
    int y = (b0 * (x - ch->x2) + c1 * ch->y1 + c2 * ch->y2) >> 14;
    ch->x2 = ch->x1;
    ch->x1 = x;
    ch->y2 = ch->y1;
    ch->y1 = y;
    int a = y < 0 ? -y : y;
    ch->prev = ch->env;
    ch->env += ((a << 8) - ch->env) >> env_shift;
    ch->t++;
    follow_floor(ch);
    switch (ch->state) {
    case QUIET:
        if (ch->env > ch->on) {
            begin_burst(ch);
            return EV_NONE;
        }
        return silence(ch);
    case IN_BURST:
        if (ch->env > ch->peak) {
            ch->peak = ch->env;
            if (ch->off < ch->peak / 10 * 3)
                ch->off = ch->peak / 10 * 3;   // the first burst: no level yet
            if (ch->env >= 2 * ch->rise_v[ch->rises - 1])
                log_rise(ch, ch->t * 16, ch->env);
        }
        count_up(ch, y);
        if (ch->env < ch->off) {
            ch->state = FALLING;
            ch->fall = ch->t;
            ch->fall16 = crossing(ch, ch->off);
            ch->ups_at_fall = ch->ups;
            ch->last_up_at_fall = ch->last_up;
        }
        return EV_NONE;
    default:
        count_up(ch, y);
        if (ch->env >= ch->off) {
            ch->state = IN_BURST;
        } else if (ch->t - ch->fall >= hold) {
            end_burst(ch);
            return EV_BURST;
        }
        return EV_NONE;
    }
}

static void prime(struct channel *ch, int x)
{
    if (ch->t == 0)
        ch->x1 = ch->x2 = x;   // no step from zero into the first sample
}

int bursts_feed(const short *s0, const short *s1, unsigned n, unsigned *used)
{
    if (n > 0) {
        prime(&chan[0], s0[0] >> INPUT_SHIFT);
        if (channels == 2)
            prime(&chan[1], s1[0] >> INPUT_SHIFT);
    }
    for (unsigned i = 0; i < n; i++) {
        int ev;
        if (!stepped0 && (ev = step(&chan[0], s0[i] >> INPUT_SHIFT)) != 0) {
            event_channel = 0;
            stepped0 = channels == 2;   // channel 1 takes this sample next time
            *used = stepped0 ? i : i + 1;
            return ev;
        }
        stepped0 = 0;
        if (channels == 2 && (ev = step(&chan[1], s1[i] >> INPUT_SHIFT)) != 0) {
            event_channel = 1;
            *used = i + 1;
            return ev;
        }
    }
    *used = n;
    return EV_NONE;
}

int bursts_finish(void)
{
    for (unsigned c = 0; c < channels; c++) {
        struct channel *ch = &chan[c];
        if (ch->state == QUIET)
            continue;
        if (ch->state == IN_BURST) {
            ch->fall = ch->t;
            ch->fall16 = ch->t * 16;
            ch->ups_at_fall = ch->ups;
            ch->last_up_at_fall = ch->last_up;
        }
        end_burst(ch);
        event_channel = (int)c;
        return EV_BURST;
    }
    return EV_NONE;
}
