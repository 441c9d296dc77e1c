#include "calc.h"

#define CHUNK 7   // powers of ten that e-to-fp takes at once

const struct rom_number ROM_TEN = {0x84, 0xA0000000};
const struct rom_number ROM_TEN_MILLION = {0x98, 0x98968000};

static const struct rom_number ZERO = {0, 0};

struct rom_number rom_whole(uint32_t n)
{
    struct rom_number r = {EXPONENT_BIAS + MANTISSA_BITS, n};
    if (n == 0)
        return ZERO;
    while (!(r.mantissa & IMPLIED_BIT)) {
        r.mantissa <<= 1;
        r.exponent--;
    }
    return r;
}

// The 64-bit product of a and b: its low half, and its high half in *high.
static uint32_t product(uint32_t a, uint32_t b, uint32_t *high)
{
    uint32_t al = a & 0xFFFF, ah = a >> 16, bl = b & 0xFFFF, bh = b >> 16;
    uint32_t low = al * bl;
    uint32_t middle = ah * bl + (low >> 16);   // below 2^32
    uint32_t cross = al * bh;
    uint32_t top = ah * bh;

    middle += cross;
    if (middle < cross)   // carried out: 2^48
        top += 0x10000;
    *high = top + (middle >> 16);
    return middle << 16 | (low & 0xFFFF);
}

// Adds one to the last place of r's mantissa; a carry out of it makes the
// next power of 2.
static struct rom_number round_up(struct rom_number r)
{
    if (++r.mantissa == 0) {
        r.mantissa = IMPLIED_BIT;
        r.exponent++;
    }
    return r;
}

struct rom_number rom_times(struct rom_number a, struct rom_number b)
{
    struct rom_number r;
    uint32_t high, low;

    if (a.exponent == 0 || b.exponent == 0)
        return ZERO;
    low = product(a.mantissa, b.mantissa, &high);
    r.exponent = a.exponent + b.exponent - EXPONENT_BIAS;
    if (!(high & IMPLIED_BIT)) {   // product below 2^63: one place left
        high = high << 1 | low >> 31;
        low <<= 1;
        r.exponent--;
    }
    r.mantissa = high;
    if (low & IMPLIED_BIT)   // the first bit below the 32 kept
        r = round_up(r);
    return r.exponent > 0 ? r : ZERO;   // an underflow is 0
}

// The ROM finds 33 quotient bits.  When a's mantissa is at least b's, the
// first is 1 and the mantissa is the first 32 rounded on the 33rd;
// otherwise it is the last 32, never rounded, as the ROM would round on a
// 34th bit that it always leaves 0.  So a typed 0.5, five times a tenth
// that is a little short, is stored as 7F 7F FF FF FF.
struct rom_number rom_over(struct rom_number a, struct rom_number b)
{
    struct rom_number r;
    uint32_t rest = a.mantissa, bits = 0;
    int carry = 0, last = 0;

    if (a.exponent == 0)
        return ZERO;
    for (int k = 0; k <= MANTISSA_BITS; k++) {
        int bit = carry || rest >= b.mantissa;
        if (bit)
            rest -= b.mantissa;
        carry = (rest & IMPLIED_BIT) != 0;   // the 33rd bit of the next rest
        rest <<= 1;
        if (k < MANTISSA_BITS)
            bits = bits << 1 | (uint32_t)bit;
        else
            last = bit;
    }
    r.exponent = a.exponent - b.exponent + EXPONENT_BIAS;
    if (bits & IMPLIED_BIT) {
        r.exponent++;
        r.mantissa = bits;
        if (last)
            r = round_up(r);
    } else
        r.mantissa = bits << 1 | (uint32_t)last;
    return r.exponent > 0 ? r : ZERO;   // an underflow is 0
}

struct rom_number rom_plus(struct rom_number a, struct rom_number b)
{
    uint32_t addend, sum;
    int shift;

    if (a.exponent < b.exponent) {
        struct rom_number t = a;
        a = b;
        b = t;
    }
    if (b.exponent == 0)
        return a;
    shift = a.exponent - b.exponent;
    if (shift > MANTISSA_BITS)   // nothing of b is left, not even rounding
        return a;
    addend = shift == MANTISSA_BITS ? 0 : b.mantissa >> shift;
    if (shift > 0 && (b.mantissa >> (shift - 1) & 1))
        addend++;   // at most 2^31: no carry out
    sum = a.mantissa + addend;
    if (sum >= addend)
        a.mantissa = sum;
    else {   // carried into bit 32: one place right, rounded on the bit out
        a.exponent++;
        a.mantissa = sum >> 1 | IMPLIED_BIT;
        if (sum & 1)
            a = round_up(a);
    }
    return a;
}

struct rom_number rom_scale(struct rom_number x, int power)
{
    int left = power < 0 ? -power : power;
    while (left > 0 && x.exponent > 0 && x.exponent <= EXPONENT_TOP) {
        struct rom_number factor = left >= CHUNK ? ROM_TEN_MILLION : ROM_TEN;
        left -= left >= CHUNK ? CHUNK : 1;
        x = power < 0 ? rom_over(x, factor) : rom_times(x, factor);
    }
    return x;
}
