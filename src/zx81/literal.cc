#include "literal.h"

#include "charset.h"
#include "number.h"

#define LIT_WHOLE 0      // the digits before the point
#define LIT_FRACTION 1   // after the point
#define LIT_SIGN 2       // just after the E
#define LIT_POWER 3      // the exponent's digits
#define POWER_MAX 999    // a greater power of ten overflows or gives 0

void literal_first(struct literal *l)
{
    l->stage = LIT_WHOLE;
    l->x = ROM_ZERO;
    l->unit = rom_whole(1);
    l->power = 0;
    l->down = 0;
}

int literal_take(struct literal *l, int code)
{
    int digit = literal_digit(code);

    if (code == CH_SPACE)
        return 1;
    if (l->stage == LIT_SIGN && (code == CH_PLUS || code == CH_MINUS)) {
        l->down = code == CH_MINUS;
        l->stage = LIT_POWER;
        return 1;
    }
    if (l->stage >= LIT_SIGN) {
        if (digit < 0)
            return 0;
        l->stage = LIT_POWER;
        l->power = l->power * 10 + digit;
        if (l->power > POWER_MAX)
            l->power = POWER_MAX;
        return 1;
    }
    if (digit >= 0 && l->stage == LIT_WHOLE) {
        l->x = rom_plus(rom_whole((uint32_t)digit), rom_times(l->x, ROM_TEN));
    } else if (digit >= 0) {
        l->unit = rom_over(l->unit, ROM_TEN);
        l->x = rom_plus(l->x, rom_times(rom_whole((uint32_t)digit), l->unit));
    } else if (code == CH_POINT && l->stage == LIT_WHOLE) {
        l->stage = LIT_FRACTION;
    } else if (code == CH_E) {
        l->stage = LIT_SIGN;
    } else {
        return 0;
    }
    return 1;
}

int literal_five(const struct literal *l, unsigned char five[5])
{
    struct rom_number x = rom_scale(l->x, l->down ? -l->power : l->power);
    int fits = x.exponent != OVERFLOWED;
    if (!fits)
        x = rom_result(EXPONENT_MAX, 0xFFFFFFFF, 0);
    five[0] = (unsigned char)x.exponent;
    five[1] = (unsigned char)((x.mantissa >> 24) & (SIGN_BIT - 1));   // positive
    five[2] = (unsigned char)(x.mantissa >> 16);
    five[3] = (unsigned char)(x.mantissa >> 8);
    five[4] = (unsigned char)x.mantissa;
    return fits;
}

// The code of an ASCII character of a literal, or -1.
static int literal_code(char c)
{
    if (c >= '0' && c <= '9')
        return CH_ZERO + (c - '0');
    switch (c) {
    case ' ': return CH_SPACE;
    case '.': return CH_POINT;
    case 'E': return CH_E;
    case '+': return CH_PLUS;
    case '-': return CH_MINUS;
    default: return -1;
    }
}

int literal_number(const char *text, unsigned long len, unsigned char five[5])
{
    struct literal lit;
    literal_first(&lit);
    for (unsigned long at = 0; at < len; at++)
        if (!literal_take(&lit, literal_code(text[at])))
            break;
    return literal_five(&lit, five);
}
