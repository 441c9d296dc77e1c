#include "csw.h"

#include "burst.h"
#include "inflate.h"
#include "reader.h"

#define LONG_PULSE 0   // a pulse byte of 0: a 32-bit length follows

unsigned long csw_rate;

static int compressed;
static unsigned long left;        // plain bytes still to read
static unsigned long run;         // samples left in this pulse
static unsigned long scale;       // source samples to one given out
static unsigned long carry;       // source samples short of the next one given out
static unsigned long pulse_max;   // a pulse is cut at a quarter of a second:
                                  // silence enough to end any program
static short level;
static int done;                  // the pulses have ended

void csw_start(unsigned long n, int kind, unsigned long rate)
{
    compressed = kind == CSW_Z_RLE;
    left = n;
    run = 0;
    carry = 0;
    done = 0;
    level = -CSW_LEVEL;
    scale = 1;
    while (rate / scale > BURST_RATE_MAX)
        scale *= 2;
    csw_rate = rate / scale;
    pulse_max = rate / 4;
    if (compressed)
        inflate_start(n);
}

static int next_byte(void)
{
    int b = -1;
    if (compressed)
        b = inflate_byte();
    else
    if (left) {
        left--;
        b = read_byte();
    }
    done |= b < 0;
    return b;
}

// The next pulse's length in source samples; 0 at the end.
static unsigned long next_pulse(void)
{
    int b = next_byte();
    if (b < 0)
        return 0;
    unsigned long n = (unsigned long)b;
    if (b == LONG_PULSE) {
        n = 0;
        for (int i = 0; i < 4; i++) {
            int c = next_byte();
            if (c < 0)
                return 0;
            n |= (unsigned long)c << (8 * i);
        }
    }
    return n < pulse_max ? n : pulse_max;
}

unsigned csw_frames(short *s, unsigned n)
{
    unsigned k = 0;
    while (k < n) {
        if (run == 0) {
            unsigned long pulse = next_pulse();
            if (done)
                break;
            level = (short)-level;
            carry += pulse;
            run = carry / scale;   // the samples given out for it
            carry %= scale;
            continue;
        }
        s[k++] = level;
        run--;
    }
    return k;
}

void csw_stop(void)
{
    if (compressed)
        inflate_stop();
    else
        skip_bytes(left);
    left = 0;
}
