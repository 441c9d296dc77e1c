#include "figure.h"

static const double TWO32 = 4294967296.0;
static const double TWO24 = 16777216.0;

// Residue modulo 2^32 of a whole number x >= 2^32 held in a float: x is
// m * 2^k with m below 2^24, so only m's low bits shifted by k remain.
static unsigned long high_residue(double x)
{
    int k = 0;
    while (x >= TWO24) {   // exact: halving a float value loses nothing
        x /= 2;
        k++;
    }
    if (k >= 32)
        return 0;
    return ((unsigned long)x << k) & 0xFFFFFFFFUL;
}

static unsigned long residue32(float value)
{
    double x = value;
    int negative = x < 0;
    unsigned long r;

    if (negative)
        x = -x;
    r = x < TWO32 ? (unsigned long)x : high_residue(x);   // truncation
    if (negative)
        r = (0UL - r) & 0xFFFFFFFFUL;
    return r;
}

figure to_figure(float value)
{
    return FIG(residue32(value));
}

int to_int(float value)
{
    unsigned long r = residue32(value);
    if (r >= 0x80000000UL)
        return -(int)(0xFFFFFFFFUL - r) - 1;
    return (int)r;
}

int figure_signed(figure value)
{
    unsigned long v = value;
    unsigned long top = (unsigned long)FIGURE_NONE / 2 + 1;   // sign bit
    if (v >= top)
        return -(int)((unsigned long)FIGURE_NONE - v) - 1;
    return (int)v;
}
