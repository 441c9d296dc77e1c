// What the ROM's SAVE sends, as an 8-bit mono WAV: 5 seconds of silence,
// then each bit of the name and the program, most significant first, as a
// burst of 4 pulses (a 0) or 9 (a 1), each pulse 488 T-states high and
// 487 low at 3.25 MHz, and 4,225 T-states of silence after each burst.
#ifndef ZANDRIFT_TAPE_WAVOUT_H
#define ZANDRIFT_TAPE_WAVOUT_H

// The header of a WAV of `samples` samples at `rate`.
void wav_header(unsigned long rate, unsigned long samples);

// The program in the image, `length` bytes, named `name`; returns the
// samples written.
unsigned long wav_program(const unsigned char *name, unsigned name_length, unsigned long length,
                 unsigned long rate);

// How many samples wav_program writes for it.
unsigned long wav_samples(const unsigned char *name, unsigned name_length,
                          unsigned long length, unsigned long rate);

#endif
