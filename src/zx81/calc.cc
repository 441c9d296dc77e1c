#include "calc.h"

#define CHUNK 7   // powers of ten that e-to-fp takes at once

const struct rom_number ROM_ZERO = {0, 0};
const struct rom_number ROM_TEN = {0x84, 0xA0000000};
const struct rom_number ROM_TEN_MILLION = {0x98, 0x98968000};

// The smallest number, 01 00 00 00 00: the ROM's result where E would be 0.
static const struct rom_number SMALLEST = {1, IMPLIED_BIT};

struct rom_number rom_result(int exponent, uint32_t mantissa, int round)
{
    struct rom_number v = {exponent, mantissa};
    if (exponent > EXPONENT_MAX)
        v.exponent = OVERFLOWED;
    else if (exponent == 0)
        v = SMALLEST;
    else if (exponent < 0)
        v = ROM_ZERO;
    else if (round && ++v.mantissa == 0)
        v = rom_result(exponent + 1, IMPLIED_BIT, 0);
    return v;
}

struct rom_number rom_whole(uint32_t n)
{
    struct rom_number v = {EXPONENT_BIAS + MANTISSA_BITS, n};
    if (n == 0)
        return ROM_ZERO;
    while (!(v.mantissa & IMPLIED_BIT)) {
        v.mantissa <<= 1;
        v.exponent--;
    }
    return v;
}

// The 64-bit product of a and b: its low half, and its high half in *high.
static uint32_t product(uint32_t a, uint32_t b, uint32_t *high)
{
    uint32_t al = a & 0xFFFF, ah = a >> 16, bl = b & 0xFFFF, bh = b >> 16;
    uint32_t low = al * bl;
    uint32_t middle = ah * bl + (low >> 16);   // below 2^32
    uint32_t cross = al * bh;

    middle += cross;
    *high = ah * bh + (middle >> 16) + (middle < cross ? 0x10000 : 0);
    return middle << 16 | (low & 0xFFFF);
}

struct rom_number rom_times(struct rom_number a, struct rom_number b)
{
    uint32_t high, low;
    int exponent = a.exponent + b.exponent - EXPONENT_BIAS;

    if (a.exponent == OVERFLOWED || b.exponent == OVERFLOWED)
        return a.exponent == OVERFLOWED ? a : b;
    if (a.exponent == 0 || b.exponent == 0)
        return ROM_ZERO;
    low = product(a.mantissa, b.mantissa, &high);
    if (!(high & IMPLIED_BIT)) {   // below 2^63: one place left
        high = high << 1 | low >> 31;
        low <<= 1;
        exponent--;
    }
    return rom_result(exponent, high, (low & IMPLIED_BIT) != 0);
}

struct rom_number rom_over(struct rom_number a, struct rom_number b)
{
    uint32_t rest = a.mantissa, bits = 0;
    int carry = 0, last = 0;
    int exponent = a.exponent - b.exponent + EXPONENT_BIAS + 1;

    if (a.exponent == OVERFLOWED || a.exponent == 0)
        return a;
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
    if (bits & IMPLIED_BIT)
        return rom_result(exponent, bits, last);
    return rom_result(exponent - 1, bits << 1 | (uint32_t)last, 0);
}

struct rom_number rom_plus(struct rom_number a, struct rom_number b)
{
    struct rom_number v;
    uint32_t addend, sum;
    int shift;

    if (a.exponent == OVERFLOWED || b.exponent == OVERFLOWED)
        return a.exponent == OVERFLOWED ? a : b;
    if (a.exponent < b.exponent) {
        v = a;
        a = b;
        b = v;
    }
    if (b.exponent == 0)
        return a;
    shift = a.exponent - b.exponent;
    addend = b.mantissa;
    if (shift > MANTISSA_BITS)
        addend = 0;
    else if (shift > 0)
        addend = (shift == MANTISSA_BITS ? 0 : addend >> shift)
                 + ((addend >> (shift - 1)) & 1);
    sum = a.mantissa + addend;
    if (sum >= addend)   // no carry out of the 32 bits
        return rom_result(a.exponent, sum, 0);
    // Shifted back, the sum (below 2^33 - 1) rounds up without a carry.
    return rom_result(a.exponent + 1, sum >> 1 | IMPLIED_BIT, sum & 1);
}

struct rom_number rom_scale(struct rom_number x, int power)
{
    int left = power < 0 ? -power : power;
    while (left > 0 && x.exponent != 0 && x.exponent != OVERFLOWED) {
        struct rom_number factor = left >= CHUNK ? ROM_TEN_MILLION : ROM_TEN;
        left -= left >= CHUNK ? CHUNK : 1;
        x = power < 0 ? rom_over(x, factor) : rom_times(x, factor);
    }
    return x;
}
