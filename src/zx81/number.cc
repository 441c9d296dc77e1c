#include "number.h"

#include <math.h>

#include "../base/fail.h"
#include "snap.h"

float peekf(long address)
{
    int e = peek8(address);
    int b1 = peek8(address + 1);
    unsigned long m = ((unsigned long)(b1 & 127) << 24)
                      | ((unsigned long)peek8(address + 2) << 16)
                      | ((unsigned long)peek8(address + 3) << 8)
                      | (unsigned long)peek8(address + 4);
    double f = (2147483648.0 + (double)m) / 65536 / 65536;

    if (e == 0 && m == 0 && (b1 & 128) == 0)
        return 0.0f;
    if (e < 128) {   // below 0.5, or a damaged number
        warn("Floating-point parser can't handle this\n");
        return -1.0f;
    }
    return (float)(pow(2.0, e - 128) * f);
}
