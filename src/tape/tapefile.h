// A tape written to a file whole or not at all (base/wholefile.h): the
// file takes its name only when every program went out and every write
// went well.
#ifndef ZANDRIFT_TAPE_TAPEFILE_H
#define ZANDRIFT_TAPE_TAPEFILE_H

// Starts the tape `path` in `form` (tapeout.h), a WAV at `rate` with
// `wav_samples` samples in all; tape_write_program then writes each
// program.  A file that cannot be made ends the run.
void tape_file_begin(const char *path, int form, unsigned long rate,
                     unsigned long wav_samples);

// Writes what is left and puts the file in its place; a write that failed
// ends the run, with nothing left of the file.
void tape_file_end(void);

#endif
