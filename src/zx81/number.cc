#include "number.h"

#include <math.h>

#include "../base/fail.h"
#include "calc.h"
#include "snap.h"

static const double TWO32 = 4294967296.0;

uint32_t number_mantissa(const unsigned char five[5])
{
    return IMPLIED_BIT | (uint32_t)(five[1] & ~SIGN_BIT) << 24
           | (uint32_t)five[2] << 16 | (uint32_t)five[3] << 8 | five[4];
}

double number_value(const unsigned char five[5])
{
    double v;
    if (five[0] == 0)   // zero, whatever the mantissa holds
        return 0.0;
    v = (double)number_mantissa(five) / TWO32 * pow(2.0, five[0] - EXPONENT_BIAS);
    return five[1] & SIGN_BIT ? -v : v;
}

float peekf(long address)
{
    unsigned char five[NUMBER_SIZE];
    int bits = 0;
    for (int i = 0; i < NUMBER_SIZE; i++) {
        five[i] = (unsigned char)peek8(address + i);
        bits |= five[i];
    }
    if (five[0] < EXPONENT_BIAS && bits) {   // below 0.5, or not a zero's five 0s
        warn("Floating-point parser can't handle this\n");
        return -1.0f;
    }
    five[1] &= (unsigned char)~SIGN_BIT;   // the sign is not applied
    return (float)number_value(five);
}
