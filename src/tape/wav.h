// A RIFF WAVE recording: its format, then its samples as 16-bit values.
#ifndef ZANDRIFT_TAPE_WAV_H
#define ZANDRIFT_TAPE_WAV_H

#define WAV_RATE_MIN 11025     // below it the ZX81's 3.3 kHz pulses are lost
#define WAV_RATE_MAX 1000000   // a recording's time stays in 32 bits
#define WAV_TO_END 0xFFFFFFFFUL   // a data size that streaming writers leave

enum { SAMPLE_U8, SAMPLE_S16, SAMPLE_S24, SAMPLE_S32, SAMPLE_F32 };

struct wav_format {
    int kind;              // SAMPLE_...
    unsigned channels;     // 1 or 2
    unsigned width;        // bytes a sample
    unsigned frame;        // bytes a frame: one sample of each channel
    unsigned long rate;    // frames a second
    unsigned long left;    // bytes of the samples still unread, or WAV_TO_END
};

extern struct wav_format wav;   // set by wav_open

// Reads the header from "RIFF" up to the first sample; a format that the
// reader does not take, or a file with no samples, ends the run.
void wav_open(void);

// Converts up to `n` frames: channel 0 to s0, channel 1 (if any) to s1.
// Returns how many, 0 at the end of the samples.
unsigned wav_frames(short *s0, short *s1, unsigned n);

// One sample of `kind` at `p` as a 16-bit value: 8-bit samples are
// unsigned, wider ones give their top 16 bits, and a float is scaled from
// -1..1 and clipped.
short wav_sample(int kind, const unsigned char *p);

#endif
