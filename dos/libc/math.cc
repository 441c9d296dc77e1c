// pow on the 387.
#include <math.h>

// x to the whole power n, by squaring: exact for the powers of two with
// which the program scales ZX81 numbers.
static double whole_power(double x, long n)
{
    double r = 1.0;
    int negative = n < 0;
    unsigned long k = negative ? 0UL - (unsigned long)n : (unsigned long)n;
    while (k) {
        if (k & 1)
            r *= x;
        x *= x;
        k >>= 1;
    }
    return negative ? 1.0 / r : r;
}

double pow(double x, double y)
{
    double r;
    long n = (long)y;
    if ((double)n == y && n > -2048 && n < 2048)
        return whole_power(x, n);
    // 2 to the power y * log2(x), for x above 0.
    __asm__("fyl2x\n\t"
            "fld %%st(0)\n\t"
            "frndint\n\t"
            "fsubr %%st(0), %%st(1)\n\t"
            "fxch\n\t"
            "f2xm1\n\t"
            "fld1\n\t"
            "faddp\n\t"
            "fscale\n\t"
            "fstp %%st(1)"
            : "=t"(r)
            : "0"(x), "u"(y)
            : "st(1)");
    return r;
}
