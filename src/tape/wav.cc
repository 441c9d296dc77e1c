#include "wav.h"

#include <string.h>

#include "../base/fail.h"
#include "reader.h"

#define FORMAT_PCM 1
#define FORMAT_FLOAT 3
#define FORMAT_EXTENSIBLE 0xFFFE
#define FORMAT_SIZE 16           // the fmt chunk's plain fields
#define EXTENSIBLE_SIZE 40       // with the sub-format's GUID
#define SUBFORMAT_AT 24          // the GUID's first two bytes: the format
#define HEADER_SIZE 12           // "RIFF", its size, "WAVE"

struct wav_format wav;

static int sample_kind(unsigned format, unsigned bits)
{
    if (format == FORMAT_FLOAT)
        return bits == 32 ? SAMPLE_F32 : -1;
    if (format != FORMAT_PCM)
        return -1;
    switch (bits) {
    case 8: return SAMPLE_U8;
    case 16: return SAMPLE_S16;
    case 24: return SAMPLE_S24;
    case 32: return SAMPLE_S32;
    default: return -1;
    }
}

static unsigned word(const unsigned char *p)
{
    return (unsigned)p[0] | (unsigned)p[1] << 8;
}

// The fmt chunk of `size` bytes, checked; the reader stands after it.
static void read_format(unsigned long size)
{
    unsigned char f[EXTENSIBLE_SIZE] = { 0 };
    unsigned long n = size < EXTENSIBLE_SIZE ? size : EXTENSIBLE_SIZE;
    if (read_into(f, n) < FORMAT_SIZE || size < FORMAT_SIZE)
        fail("%s: the WAV's format is cut short\n", tape_name);
    skip_bytes(size - n + (size & 1));
    unsigned format = word(f);
    unsigned bits = word(f + 14);
    if (format == FORMAT_EXTENSIBLE && n >= SUBFORMAT_AT + 2)
        format = word(f + SUBFORMAT_AT);
    wav.channels = word(f + 2);
    wav.rate = word(f + 4) | (unsigned long)word(f + 6) << 16;
    wav.frame = word(f + 12);
    wav.kind = sample_kind(format, bits);
    wav.width = bits / 8;
    if (wav.kind < 0)
        fail("%s: the WAV holds samples of format %lu with %lu bits; the reader takes "
             "8, 16, 24 and 32-bit PCM and 32-bit float\n", tape_name, (unsigned long)format,
             (unsigned long)bits);
    if (wav.channels < 1 || wav.channels > 2)
        fail("%s: the WAV has %lu channels; the reader takes mono and stereo\n",
             tape_name, (unsigned long)wav.channels);
    if (wav.rate < WAV_RATE_MIN || wav.rate > WAV_RATE_MAX)
        fail("%s: the WAV is sampled at %lu Hz; the reader takes 11025 to 1000000 Hz\n",
             tape_name, wav.rate);
    if (wav.frame < wav.channels * wav.width)
        wav.frame = wav.channels * wav.width;   // a block size too small for a frame
}

void wav_open(void)
{
    int have_format = 0;
    skip_bytes(HEADER_SIZE);
    for (;;) {
        unsigned char id[4];
        if (read_into(id, 4) < 4)
            fail("%s: the WAV holds no samples\n", tape_name);
        unsigned long size = read_le(4);
        if (memcmp(id, "fmt ", 4) == 0) {
            read_format(size);
            have_format = 1;
        } else if (memcmp(id, "data", 4) == 0) {
            if (!have_format)
                fail("%s: the WAV's samples come before its format\n", tape_name);
            wav.left = size == 0 ? WAV_TO_END : size;
            return;
        } else {
            skip_bytes(size + (size & 1));   // chunks are padded to even sizes
        }
    }
}

static short float_sample(const unsigned char *p)
{
    unsigned long u = word(p) | (unsigned long)word(p + 2) << 16;
    int e = (int)((u >> 23) & 0xFF);
    long m = (long)((u & 0x7FFFFF) | 0x800000);
    long v;
    if (e == 0xFF)
        v = (u & 0x7FFFFF) ? 0 : 32767;   // NaN is silence, infinity clipped
    else if (e >= 127)
        v = 32767;                        // 1.0 or more: clipped
    else if (135 - e >= 31)
        v = 0;
    else
        v = m >> (135 - e);               // m * 2^(e - 150) * 32768
    if (v > 32767)
        v = 32767;
    return (short)(u >> 31 ? -v : v);
}

short wav_sample(int kind, const unsigned char *p)
{
    switch (kind) {
    case SAMPLE_U8: return (short)((p[0] - 128) * 256);
    case SAMPLE_S16: return (short)(p[0] | p[1] << 8);
    case SAMPLE_S24: return (short)(p[1] | p[2] << 8);
    case SAMPLE_S32: return (short)(p[2] | p[3] << 8);
    default: return float_sample(p);
    }
}

unsigned wav_frames(short *s0, short *s1, unsigned n)
{
    unsigned want = wav.frame * n;
    if (want > READER_SIZE)
        want = READER_SIZE - READER_SIZE % wav.frame;
    if (wav.left != WAV_TO_END && wav.left < want)
        want = (unsigned)wav.left;
    unsigned have = reader_fill(want);
    if (have > want)
        have = want;
    unsigned frames = have / wav.frame;
    const unsigned char *p = reader_buf + reader_pos;
    if (wav.kind == SAMPLE_U8 && wav.frame == 1) {   // the usual recordings: one loop each
        for (unsigned i = 0; i < frames; i++)
            s0[i] = (short)((p[i] - 128) * 256);
    } else if (wav.kind == SAMPLE_S16 && wav.frame == 2) {
        for (unsigned i = 0; i < frames; i++)
            s0[i] = (short)(p[2 * i] | p[2 * i + 1] << 8);
    } else {
        for (unsigned i = 0; i < frames; i++, p += wav.frame) {
            s0[i] = wav_sample(wav.kind, p);
            if (wav.channels == 2)
                s1[i] = wav_sample(wav.kind, p + wav.width);
        }
    }
    reader_pos += frames * wav.frame;
    if (wav.left != WAV_TO_END)
        wav.left -= frames * wav.frame;
    return frames;
}
