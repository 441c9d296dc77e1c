// Programs written as a tape, to a stream the caller opens (and makes
// appear whole or not at all): a .P or .81, a .P81, a TZX tape image with
// one block 0x19 for each program, or a WAV recording of what the ROM's
// SAVE sends.  Each program is the one in the image at the time.
#ifndef ZANDRIFT_TAPE_TAPEOUT_H
#define ZANDRIFT_TAPE_TAPEOUT_H

#include <stdio.h>

enum { FORM_NONE, FORM_P, FORM_P81, FORM_TZX, FORM_WAV };

#define WAV_RATE_DEFAULT 44100
#define WAV_WRITE_MIN 11025
#define WAV_WRITE_MAX 192000   // a bit's samples times the rate stay in 32 bits

// The form that `path` names by its extension, in either case: .p and
// .81, .p81, .tzx, .wav; FORM_NONE for any other.
int tape_form(const char *path);

// Starts writing the tape `out`, named `out_name` in messages, in `form`.
// A WAV is sampled at `rate` (WAV_WRITE_MIN to WAV_WRITE_MAX) and holds
// `wav_samples` samples in all: the sum of tape_wav_samples over its
// programs, since its header comes first.
void tape_write_begin(FILE *out, const char *out_name, int form, unsigned long rate,
                      unsigned long wav_samples);

// Writes the program in the image, `length` bytes from VERSN, named
// `name` on tape.  A program that a ZX81 could not load from a tape (too
// short to hold E_LINE, or shorter than E_LINE says) ends the run with
// `in_name` and why, unless the form is a .P.
void tape_write_program(const char *in_name, const unsigned char *name,
                        unsigned name_length, unsigned long length);

// Writes what is buffered; a write error ends the run.
void tape_write_end(void);

// The samples that the program in the image, named `name`, takes in a
// WAV at `rate`: its leading silence, its bits and its trailing silence.
unsigned long tape_wav_samples(const unsigned char *name, unsigned name_length,
                               unsigned long length, unsigned long rate);

#endif
