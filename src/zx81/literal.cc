#include "literal.h"

#include "calc.h"

#define POWER_MOST 127   // the E part's power: the ROM keeps it in 7 bits

static int digit(char c)
{
    return c >= '0' && c <= '9';
}

static unsigned long digits(const char *text, unsigned long at,
                            unsigned long len)
{
    while (at < len && digit(text[at]))
        at++;
    return at;
}

unsigned long literal_length(const char *text, unsigned long len)
{
    unsigned long at = digits(text, 0, len), e;
    if (at < len && text[at] == '.')
        at = digits(text, at + 1, len);
    if (at == 0 || (at == 1 && text[0] == '.'))
        return 0;
    if (at >= len || text[at] != 'E')
        return at;
    e = at + 1;
    if (e < len && (text[e] == '+' || text[e] == '-'))
        e++;
    return e < len && digit(text[e]) ? digits(text, e, len) : at;
}

static int overflowed(struct rom_number x)
{
    return x.exponent > EXPONENT_TOP;
}

int literal_five(const char *text, unsigned long len, unsigned char five[5])
{
    struct rom_number x = rom_whole(0);
    unsigned long at = 0;

    for (; at < len && digit(text[at]); at++) {
        x = rom_plus(rom_times(x, ROM_TEN), rom_whole((uint32_t)(text[at] - '0')));
        if (overflowed(x))
            return NUMBER_RANGE_ERROR;
    }
    if (at < len && text[at] == '.') {
        struct rom_number scale = rom_whole(1);
        for (at++; at < len && digit(text[at]); at++) {
            scale = rom_over(scale, ROM_TEN);
            x = rom_plus(x, rom_times(rom_whole((uint32_t)(text[at] - '0')), scale));
        }
    }
    if (at < len && text[at] == 'E') {
        int negative = text[++at] == '-', power = 0;
        if (text[at] == '+' || text[at] == '-')
            at++;
        for (; at < len; at++) {
            power = power * 10 + (text[at] - '0');
            if (power > POWER_MOST)
                return NUMBER_RANGE_ERROR;
        }
        x = rom_scale(x, negative ? -power : power);
        if (overflowed(x))
            return NUMBER_RANGE_ERROR;
        if (x.exponent <= 0)
            x = rom_whole(0);
    }
    five[0] = (unsigned char)x.exponent;
    five[1] = (unsigned char)(x.mantissa >> 24 & 0x7F);
    five[2] = (unsigned char)(x.mantissa >> 16);
    five[3] = (unsigned char)(x.mantissa >> 8);
    five[4] = (unsigned char)x.mantissa;
    if (x.exponent == 0)
        five[1] = five[2] = five[3] = five[4] = 0;
    return 0;
}
