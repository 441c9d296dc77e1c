#include "zxfloat.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#define EXPONENT_BIAS 128   // E of the numbers from 0.5 up to 1
#define SIGN_BIT 0x80       // in byte 1
#define MANTISSA_BITS 32
#define IMPLIED_BIT ((uint32_t)1 << 31)   // the leading 1, in place
#define DIGITS 8            // significant digits PRINT writes
#define WHOLE_DIGITS 10     // most a 32-bit whole number has
#define CHUNK 7             // powers of ten the ROM's e-to-fp takes at once
#define PLAIN_HIGHEST 12    // powers of ten of a first digit that PRINT
#define PLAIN_LOWEST (-5)   // writes out without E notation

static const double TWO32 = 4294967296.0;

// A positive number as the ROM's arithmetic holds it: the exponent byte and
// the 32-bit mantissa with its leading 1 set.
struct rom_number {
    int exponent;
    uint32_t mantissa;
};

// 84 20 00 00 00 and 98 18 96 80 00, with their leading 1s.
static const struct rom_number TEN = {0x84, 0xA0000000};
static const struct rom_number TEN_MILLION = {0x98, 0x98968000};

// log10 2 as the ROM holds it, 7F 1A 20 9A 85: 0x9A209A85 / 2^33.
static const double LOG10_2 = (double)0x9A209A85 / 8589934592.0;

static uint32_t mantissa(const unsigned char five[5])
{
    return IMPLIED_BIT | (uint32_t)(five[1] & 0x7F) << 24
           | (uint32_t)five[2] << 16 | (uint32_t)five[3] << 8 | five[4];
}

double number_value(const unsigned char five[5])
{
    double v;
    if (five[0] == 0)   // zero, whatever the mantissa holds
        return 0.0;
    v = (double)mantissa(five) / TWO32 * pow(2.0, five[0] - EXPONENT_BIAS);
    return five[1] & SIGN_BIT ? -v : v;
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

// a times b as the ROM multiplies: the product rounded to the nearest 32
// bits, a half up.  No mantissa times ten or ten million rounds up to 2^32,
// so the carry into the exponent that the ROM would make never comes.
static struct rom_number times(struct rom_number a, struct rom_number b)
{
    struct rom_number r;
    uint32_t high;
    uint32_t low = product(a.mantissa, b.mantissa, &high);

    r.exponent = a.exponent + b.exponent - EXPONENT_BIAS;
    if (!(high & IMPLIED_BIT)) {   // product below 2^63: one place left
        high = high << 1 | low >> 31;
        low <<= 1;
        r.exponent--;
    }
    r.mantissa = high;
    if (low & IMPLIED_BIT)   // the first bit below the 32 kept
        r.mantissa++;
    return r;
}

// a divided by b as the ROM divides.  It finds 33 quotient bits.  When a's
// mantissa is at least b's, the first is 1 and the mantissa is the first 32
// rounded on the 33rd; otherwise it is the last 32, never rounded, as the
// ROM would round on a 34th bit that it always leaves 0.
static struct rom_number over(struct rom_number a, struct rom_number b)
{
    struct rom_number r;
    uint32_t rest = a.mantissa, bits = 0;
    int carry = 0, last = 0;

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
        r.mantissa = bits + (uint32_t)last;   // a / b is below 1.7: no carry
        return r;
    }
    r.mantissa = bits << 1 | (uint32_t)last;
    return r;
}

// x times ten to the power `power` as the ROM's e-to-fp makes it: by ten
// million while seven or more powers are left, then by ten, each step
// rounded; a negative power divides.
static struct rom_number scale(struct rom_number x, int power)
{
    int left = power < 0 ? -power : power;
    while (left > 0) {
        struct rom_number factor = left >= CHUNK ? TEN_MILLION : TEN;
        left -= left >= CHUNK ? CHUNK : 1;
        x = power < 0 ? over(x, factor) : times(x, factor);
    }
    return x;
}

// x + 0.5 as the ROM adds them, for x from 7E7 to 1.5E9, where scaling
// puts every number: the half's one bit lands inside x's mantissa, so the
// sum is exact unless it carries into the next power of 2.  Then its last
// bit, a quarter at most, drops; the ROM rounds it up to twice that, which
// leaves the whole part as it is.
static struct rom_number plus_half(struct rom_number x)
{
    uint32_t half = IMPLIED_BIT >> (x.exponent - EXPONENT_BIAS);
    uint32_t sum = x.mantissa + half;

    if (sum < half) {   // carried out of the 32 bits
        x.exponent++;
        sum = sum >> 1 | IMPLIED_BIT;
    }
    x.mantissa = sum;
    return x;
}

// The whole part of x, which is from 1 to below 2^32.
static uint32_t whole(struct rom_number x)
{
    return x.mantissa >> (EXPONENT_BIAS + MANTISSA_BITS - x.exponent);
}

// The ROM's estimate of the power of ten of a number whose exponent byte is
// e: (e - 128.5) log10 2 rounded down; the true power is this or one more.
// The ROM rounds the product to 32 bits, but no e brings it within 0.002 of
// a whole number, so the exact product rounds down the same.
static int ten_power(int e)
{
    double t = (e - 128.5) * LOG10_2;   // exact in a double
    int n = (int)t;
    return n > t ? n - 1 : n;           // a negative one rounds down too
}

// The decimal digits of i, most significant first, without a NUL; returns
// how many.
static int put_whole(char *all, uint32_t i)
{
    int count = 0;
    for (uint32_t t = i; t != 0; t /= 10)
        count++;
    for (int k = count - 1; k >= 0; k--, i /= 10)
        all[k] = (char)('0' + i % 10);
    return count;
}

// Rounds the first eight of `count` digits on the ninth, half up, as the
// ROM does; a tenth is not looked at.  Returns 1 when the carry runs out of
// the first digit, leaving all eight 0.
static int round_on_ninth(char *all, int count)
{
    if (count <= DIGITS || all[DIGITS] < '5')
        return 0;
    for (int k = DIGITS - 1; k >= 0; k--) {
        if (all[k] != '9') {
            all[k]++;
            return 0;
        }
        all[k] = '0';
    }
    return 1;
}

// The digits PRINT writes for a number of exponent byte 1 or more, sign
// aside: up to eight, first digit not 0, no trailing 0s, NUL-terminated in
// `digits`.  Returns the power of ten of the first.  The ROM makes the whole
// number x * 10^(8 - n) + 0.5 with its own arithmetic, n its estimate of the
// power of ten; that has 8 to 10 digits, of which the ninth is rounded in.
static int significant(const unsigned char five[5], char digits[DIGITS + 1])
{
    struct rom_number x = {five[0], mantissa(five)};
    int n = ten_power(five[0]);
    char all[WHOLE_DIGITS];
    int count = put_whole(all, whole(plus_half(scale(x, DIGITS - n))));
    int power = n + count - (DIGITS + 1);
    int kept = count < DIGITS ? count : DIGITS;

    if (round_on_ninth(all, count)) {   // 99999999|5: one digit higher
        all[0] = '1';
        kept = 1;
        power++;
    }
    while (kept > 1 && all[kept - 1] == '0')
        kept--;
    memcpy(digits, all, (size_t)kept);
    digits[kept] = 0;
    return power;
}

static char *put_string(char *p, const char *s)
{
    while (*s)
        *p++ = *s++;
    return p;
}

// The point and the digits after the first, when there are any.
static char *put_fraction(char *p, const char *rest)
{
    if (!*rest)
        return p;
    *p++ = '.';
    return put_string(p, rest);
}

// E notation: "1E+13", "8.5070592E+37", "5E-9"; the exponent's tens only
// when not 0.
static char *put_e_form(char *p, const char *digits, int power)
{
    *p++ = digits[0];
    p = put_fraction(p, digits + 1);
    *p++ = 'E';
    *p++ = power < 0 ? '-' : '+';
    if (power < 0)
        power = -power;
    if (power >= 10)
        *p++ = (char)('0' + power / 10);
    *p++ = (char)('0' + power % 10);
    return p;
}

// Written out: power + 1 digits before the point, 0s past the significant
// ones; "0." before a first digit in the tenths, "." and 0s before a smaller.
static char *put_plain(char *p, const char *digits, int power)
{
    if (power == -1)
        *p++ = '0';
    if (power < 0) {
        *p++ = '.';
        for (int k = power; k < -1; k++)
            *p++ = '0';
        return put_string(p, digits);
    }
    for (; power >= 0; power--)
        *p++ = *digits ? *digits++ : '0';
    return put_fraction(p, digits);
}

int number_text(const unsigned char five[5], char *text)
{
    char digits[DIGITS + 1];   // one more for the NUL
    char *p = text;
    int power;

    if (five[0] == 0) {   // zero, whatever the sign bit and mantissa hold
        memcpy(text, "0", 2);
        return 1;
    }
    if (five[1] & SIGN_BIT)
        *p++ = '-';
    power = significant(five, digits);
    if (power > PLAIN_HIGHEST || power < PLAIN_LOWEST)
        p = put_e_form(p, digits, power);
    else
        p = put_plain(p, digits, power);
    *p = 0;
    return (int)(p - text);
}
