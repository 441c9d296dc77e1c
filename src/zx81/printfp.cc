#include "number.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include "../base/fmt.h"
#include "calc.h"

#define DIGITS 8            // significant digits PRINT writes
#define WHOLE_DIGITS 10     // most a 32-bit whole number has
#define PLAIN_HIGHEST 12    // powers of ten of a first digit that PRINT
#define PLAIN_LOWEST (-5)   // writes out without E notation

// log10 2 as the ROM holds it, 7F 1A 20 9A 85: 0x9A209A85 / 2^33.
static const double LOG10_2 = (double)0x9A209A85 / 8589934592.0;

// One half, 80 00 00 00 00, with its leading 1.
static const struct rom_number HALF = {EXPONENT_BIAS, IMPLIED_BIT};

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
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    char *d = digits_of(i, 10, 1, end);
    memcpy(all, d, (size_t)(end - d));
    return (int)(end - d);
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
    struct rom_number x = {five[0], number_mantissa(five)};
    int n = ten_power(five[0]);
    char all[WHOLE_DIGITS];
    int count = put_whole(all, whole(rom_plus(rom_scale(x, DIGITS - n), HALF)));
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
    p += power >= 10 ? 2 : 1;
    digits_of((unsigned long)power, 10, 1, p);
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
