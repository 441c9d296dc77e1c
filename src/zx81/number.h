// ZX81 five-byte floating-point numbers.
#ifndef ZANDRIFT_ZX81_NUMBER_H
#define ZANDRIFT_ZX81_NUMBER_H

#define NUMBER_SIZE 5

// The number whose exponent byte is at `address`, as a float.  Zero and
// magnitudes of 0.5 or more are read; the sign is not applied.  Anything
// else gets a warning and reads as -1.0.
float peekf(long address);

#endif
