// The floor of any filter-based reader of a recording: one pass over a
// WAV's samples through one band-pass biquad at the ZX81's 3.3 kHz, in
// single-precision floats, reading the file as the reader does.  Prints
// the filter's energy, so that no compiler leaves the loop out.
//
// usage: tape-floor RECORDING.wav   (8-bit or 16-bit mono PCM)
#include <math.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    static unsigned char buf[16384];
    FILE *f = argc == 2 ? fopen(argv[1], "rb") : 0;
    if (!f || fread(buf, 1, 44, f) != 44) {
        fprintf(stderr, "usage: tape-floor RECORDING.wav\n");
        return 1;
    }
    unsigned rate = buf[24] | buf[25] << 8 | buf[26] << 16 | (unsigned)buf[27] << 24;
    int bits = buf[34];
    float w = 2 * 3.14159265f * 3333 / (float)rate, alpha = sinf(w) / 3;
    float b0 = alpha / (1 + alpha), a1 = -2 * cosf(w) / (1 + alpha), a2 = (1 - alpha) / (1 + alpha);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, energy = 0;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        size_t count = bits == 8 ? n : n / 2;
        for (size_t i = 0; i < count; i++) {
            float x = bits == 8 ? (float)(buf[i] - 128) : (float)(short)(buf[2 * i] | buf[2 * i + 1] << 8);
            float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            energy += y * y;
        }
    }
    printf("%g\n", (double)energy);
    return 0;
}
