#include "decode.h"

#include <stdarg.h>

#include "bits.h"
#include "burst.h"
#include "loader.h"
#include "note.h"
#include "tzx.h"
#include "wav.h"
#include "witness.h"

#ifdef ZANDRIFT_DOS
#define FRAMES 128           // samples taken at a time, each channel
#else
#define FRAMES 2048
#endif
#define LOCK_BITS 8          // a program starts with a byte of clear bits
#define SOON_US 2000000UL    // a program this soon after a damaged one may be its rest

enum { SEARCHING, LOADING, SKIPPING };

#define RECENT 16            // the bursts remembered for a silence before a start

// A start on one channel: clear bits after a silence.
struct start {
    int active;
    unsigned bits, value;
    unsigned long at;
};

// One channel's last bursts: where they ended and how loud they were.
struct recent {
    unsigned long end[RECENT];
    int peak[RECENT];
    unsigned next;
};

static int source;
static unsigned channels;
static unsigned long source_rate;
static short s0[FRAMES], s1[FRAMES];
static unsigned have, taken;        // samples in s0 and s1, and those fed
static int ended;                   // the source has given its last sample
static int phase, locked;           // what the decoder does; the program's channel
static unsigned number;             // the number the next program gets
static struct rhythm rhythm[BURST_CHANNELS];
static struct start starts[BURST_CHANNELS];
static struct recent recents[BURST_CHANNELS];
static unsigned bits, value;        // the byte coming in
static int stalled;                 // the signal stopped inside the program...
static unsigned long stall_at;      // ...here
static struct reading pending;      // a doubtful bit, whose next gap must be usual...
static unsigned long pending_at;    // ...and where it was
static int damaged;                 // a program was refused...
static unsigned long damaged_at;    // ...where its signal stopped

void decode_open(int from, unsigned n, unsigned long rate)
{
    source = from;
    channels = n;
    source_rate = rate;
    bursts_open(n, rate);
    have = taken = 0;
    ended = 0;
    phase = SEARCHING;
    locked = 0;
    damaged = 0;
    for (unsigned c = 0; c < BURST_CHANNELS; c++) {
        starts[c].active = 0;
        recents[c] = recent();
    }
}

// Whether the silence before b, as long as the ROM waits, held no burst
// half as loud as b: noise, however often it comes, is no signal.
static int quiet_before(const struct recent *r, const struct burst *b)
{
    unsigned long window = burst_samples(ROM_SILENCE_US);
    for (unsigned i = 0; i < RECENT; i++)
        if (r->end[i] && b->start - r->end[i] < window && 2 * r->peak[i] >= b->peak)
            return 0;
    return 1;
}

static void remember(struct recent *r, const struct burst *b)
{
    r->end[r->next] = b->end;
    r->peak[r->next] = b->peak;
    r->next = (r->next + 1) % RECENT;
}

void decode_place(char *into, unsigned size, unsigned long at)
{
    add_note(into, size, "%s: %T: ", tape_where, at * burst_decimation, source_rate);
}

// Tenths of a millisecond in `samples`.
static unsigned long tenth_ms(unsigned long samples)
{
    return samples * burst_decimation * 10000 / source_rate;
}

static int refuse(struct tape_program *p, unsigned long at, const char *fmt, ...)
{
    va_list ap;
    p->refused = 1;
    p->trouble[0] = 0;
    decode_place(p->trouble, TROUBLE_SIZE, at);
    va_start(ap, fmt);
    add_note_v(p->trouble, TROUBLE_SIZE, fmt, ap);
    va_end(ap);
    phase = SKIPPING;
    damaged = 1;
    damaged_at = at;
    return 1;
}

// "1.2 ms" for a silence of `samples`.
static void add_ms(char *into, unsigned size, unsigned long samples)
{
    unsigned long t = tenth_ms(samples);
    add_note(into, size, "%lu.%lu ms", t / 10, t % 10);
}

static void add_pulses(char *into, unsigned size, const struct reading *rd)
{
    add_note(into, size, "a burst of %d.%d pulses is no clear %c", rd->pulses10 / 10,
             rd->pulses10 % 10, rd->bit == BIT_1 ? '1' : '0');
}

static void describe_doubt(char *into, const struct reading *rd)
{
    if (rd->bit == A_CLICK) {
        add_note(into, DOUBT_SIZE, "a click between two bits");
    } else if (rd->burst == DOUBTFUL) {
        add_pulses(into, DOUBT_SIZE, rd);
    } else {
        add_note(into, DOUBT_SIZE, "a gap of ");
        add_ms(into, DOUBT_SIZE, rd->silence);
        add_note(into, DOUBT_SIZE, " between two bits is %s",
                 rd->gap_kind == GAP_SHORT ? "short" : "long");
    }
}

static void doubt(struct tape_program *p, unsigned long at, const struct reading *rd)
{
    if (p->doubts++ > 0)
        return;
    decode_place(p->doubt, DOUBT_SIZE, at);
    if (rd)
        describe_doubt(p->doubt, rd);
    else
        add_note(p->doubt, DOUBT_SIZE, "the program begins soon after a damaged one");
}

// A doubtful bit next to a long gap: a burst cut short by a dropout, which
// may have been a 1.  (Noise makes a burst longer and its gap shorter.)
static int refuse_cut(struct tape_program *p, unsigned long at, const struct reading *bit,
                      unsigned long silence)
{
    char why[TROUBLE_SIZE] = "";
    add_pulses(why, TROUBLE_SIZE, bit);
    add_note(why, TROUBLE_SIZE, ", beside a gap of ");
    add_ms(why, TROUBLE_SIZE, silence);
    return refuse(p, at, "%s", why);
}

static int refuse_gap(struct tape_program *p, unsigned long at, const struct reading *rd, int c)
{
    char why[TROUBLE_SIZE] = "";
    add_note(why, TROUBLE_SIZE, "a gap of ");
    add_ms(why, TROUBLE_SIZE, rd->silence);
    add_note(why, TROUBLE_SIZE, " between two bits is too %s for the tape's ",
             rd->gap_kind == GAP_SHORT ? "short" : "long");
    add_ms(why, TROUBLE_SIZE, rhythm[c].gap);
    return refuse(p, at, "%s", why);
}

// The program is whole: a doubtful one whose structure is odd is refused.
static int finish(struct tape_program *p)
{
    load_end(p);
    phase = SEARCHING;
    if (p->odd && p->doubts) {
        p->refused = 1;
        p->trouble[0] = 0;
        add_note(p->trouble, TROUBLE_SIZE, "%s, and ", p->doubt);
        describe_odd(p->odd, p->trouble, TROUBLE_SIZE);
    }
    return 1;
}

static void lock(struct tape_program *p, int c)
{
    struct start *s = &starts[c];
    phase = LOADING;
    locked = c;
    load_begin(p, number, 1);
    if (damaged && s->at - damaged_at < burst_samples(SOON_US))
        doubt(p, s->at, 0);
    bits = 0;
    value = 0;
    stalled = 0;
    pending.bit = -1;
    load_byte(p, (int)s->value);   // a name's first character is always taken
    for (unsigned k = 0; k < BURST_CHANNELS; k++)
        starts[k].active = 0;
}

// A burst while no program is loading: a start, or noise.
static int search(struct tape_program *p, int c, const struct burst *b)
{
    struct start *s = &starts[c];
    struct reading rd;
    if (!s->active) {
        if (!b->after_silence)
            return 0;
        rhythm_start(&rhythm[c], b);
        s->active = 1;
        s->bits = s->value = 0;
        s->at = b->start;
    }
    read_burst(&rhythm[c], b, &rd);
    if (rd.bit >= NOT_A_BIT || rd.burst != CLEAR || rd.gap != CLEAR) {
        s->active = 0;
        return 0;
    }
    learn_burst(&rhythm[c], b, &rd);
    s->value = s->value << 1 | (rd.bit == BIT_1);
    if (++s->bits == LOCK_BITS)
        lock(p, c);
    return 0;
}

static int take_bit(struct tape_program *p, const struct burst *b, int bit)
{
    value = value << 1 | (unsigned)bit;
    if (++bits < 8)
        return 0;
    const char *why = load_byte(p, (int)(value & 255));
    bits = 0;
    value = 0;
    return why ? refuse(p, b->start, "%s", why) : 0;
}

// A burst of the program's channel while it loads.
static int load(struct tape_program *p, int c, const struct burst *b)
{
    struct reading rd;
    read_burst(&rhythm[c], b, &rd);
    if (stalled)
        return refuse(p, stall_at, "a silence of %lu ms inside the program, where a ZX81 "
                      "waits 5 ms", tenth_ms(b->gap) / 10);
    if (load_state == PAST_END && (rd.bit >= NOT_A_BIT || rd.burst != CLEAR || rd.gap != CLEAR))
        return rd.bit == A_CLICK ? 0 : finish(p);   // what follows is not the program's
    if (rd.bit == A_CLICK) {
        doubt(p, b->start, &rd);   // the gap to the next bit will tell if a burst was cut
        return 0;
    }
    if (pending.bit >= 0 && rd.gap_kind == GAP_LONG)
        return refuse_cut(p, pending_at, &pending, rd.silence);
    pending.bit = -1;
    learn_burst(&rhythm[c], b, &rd);
    if (rd.bit == NOT_A_BIT)
        return refuse(p, b->start, "a burst of %d pulses is neither a 0 nor a 1",
                      (rd.pulses10 + 5) / 10);
    if (rd.gap == WRONG)
        return refuse_gap(p, b->start, &rd, c);
    if (rd.burst == DOUBTFUL && rd.gap_kind == GAP_LONG)
        return refuse_cut(p, b->start, &rd, rd.silence);
    if (rd.burst == DOUBTFUL) {
        pending = rd;        // and the gap after it must not be long either
        pending_at = b->start;
    }
    if (rd.burst == DOUBTFUL || rd.gap == DOUBTFUL)
        doubt(p, b->start, &rd);
    return take_bit(p, b, rd.bit == BIT_1);
}

// The signal stopped for good inside the program: a refusal, after which
// the next burst may begin the next program.
static int stopped(struct tape_program *p, unsigned long at, const char *what)
{
    char why[TROUBLE_SIZE] = "";
    load_stopped(p, why, TROUBLE_SIZE);
    refuse(p, at, "%s%s", what, why);
    phase = SEARCHING;
    return 1;
}

// A silence the ROM would not wait through (EV_SILENCE) or one that ends
// a program for good (EV_LONG_SILENCE), on channel c.
static int silence(struct tape_program *p, int c, int ev)
{
    if (phase == SEARCHING) {
        starts[c].active = 0;
        return 0;
    }
    if (c != locked)
        return 0;
    if (phase == SKIPPING) {
        phase = SEARCHING;
        return 0;
    }
    if (load_state == PAST_END)
        return finish(p);
    if (ev == EV_SILENCE) {
        stalled = 1;
        stall_at = chan[c].end;
        return 0;
    }
    return stopped(p, stall_at, "");
}

static int on_event(struct tape_program *p, int ev)
{
    int c = event_channel;
    struct burst *b = &chan[c].last;
    if (ev != EV_BURST)
        return silence(p, c, ev);
    b->after_silence |= quiet_before(&recents[c], b);
    remember(&recents[c], b);
    if (phase == SEARCHING)
        return search(p, c, b);
    if (phase == LOADING && c == locked)
        return load(p, c, b);
    return 0;
}

// The recording has ended.
static int at_end(struct tape_program *p)
{
    int ev;
    while ((ev = bursts_finish()) != EV_NONE)
        if (on_event(p, ev))
            return 1;
    if (phase != LOADING)
        return 0;
    if (load_state == PAST_END)
        return finish(p);
    return stopped(p, stalled ? stall_at : chan[locked].end, "the recording ends: ");
}

static unsigned fill(void)
{
    for (;;) {
        unsigned n = source == SOURCE_WAV ? wav_frames(s0, s1, FRAMES) : tzx_frames(s0, FRAMES);
        if (n == 0 || burst_decimation == 1)
            return n;
        unsigned k = bursts_decimate(s0, n, 0);
        if (channels == 2)
            bursts_decimate(s1, n, 1);
        if (k)
            return k;
    }
}

int decode_next(struct tape_program *p, unsigned n)
{
    number = n;
    for (;;) {
        if (taken == have) {
            if (!ended) {
                have = fill();
                taken = 0;
                ended = have == 0;
            }
            if (ended)
                return at_end(p);
        }
        unsigned used;
        int ev = bursts_feed(s0 + taken, s1 + taken, have - taken, &used);
        taken += used;
        if (ev && on_event(p, ev))
            return 1;
    }
}
