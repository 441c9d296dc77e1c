// Programs read from a tape: a .P or .81 file (one program, no name), a
// .P81 file (names and programs one after another), a TZX tape image or a
// WAV recording.  A tape is read forward, once: each program is loaded
// into the memory image as it comes, and the next one is read from where
// it ended, so no tape is ever held whole.
#ifndef ZANDRIFT_TAPE_TAPE_H
#define ZANDRIFT_TAPE_TAPE_H

#include <stdio.h>

#include "../base/fail.h"
#include "tapename.h"

enum { TAPE_P, TAPE_P81, TAPE_TZX, TAPE_WAV };

// Whether recordings are read (WAV files, and the recordings in a TZX),
// and TZX files.  The DOS program's one segment has no room for the
// decoder, nor for the TZX reader: it reads .P and .P81 files, and refuses
// the others by name.
#ifdef ZANDRIFT_DOS
#define TAPE_RECORDINGS 0
#define TAPE_TZX_FILES 0
#else
#define TAPE_RECORDINGS 1
#define TAPE_TZX_FILES 1
#endif

#define TROUBLE_SIZE FAIL_TEXT_SIZE
#ifdef ZANDRIFT_DOS
#define WHERE_SIZE 80    // DOS names are short
#else
#define WHERE_SIZE 160   // the tape's name, and the block of a TZX
#endif
#if TAPE_RECORDINGS
#define DOUBT_SIZE 200
#else
#define DOUBT_SIZE 1     // only a recording has doubtful bursts
#endif

// One program of a tape, as tape_next found it.
struct tape_program {
    unsigned number;                     // 1 for the tape's first program
    unsigned char name[TAPE_NAME_MAX];   // its name, without the end mark
    unsigned name_length;                // 0 in a .P, which keeps no name
    unsigned long length;                // bytes loaded from VERSN
    unsigned odd;                        // what the witness found odd: ODD_...
    unsigned doubts;                     // bursts and gaps that were not clear
    int refused;                         // 1: not to be used; `trouble` says why
    char doubt[DOUBT_SIZE];              // the first doubt, with its place
    char trouble[TROUBLE_SIZE];          // the refusal: one line, name and place
};

extern int tape_kind;   // TAPE_...; set by tape_open
extern char tape_where[WHERE_SIZE];   // what the places in messages follow:
                                      // the tape's name, a TZX's block

// Starts reading the tape `in`, named `name`: a WAV and a TZX are known
// by their first bytes, a .P81 by its name's extension, anything else is
// a .P.  A WAV's format that the reader does not take ends the run.
void tape_open(FILE *in, const char *name);

// Reads the tape's next program into the image, which it clears first,
// and describes it in `p`; returns 0 when the tape holds no more.  A
// program that cannot be trusted comes back refused, and the tape goes on
// after it.  A read error ends the run.
int tape_next(struct tape_program *p);

// Ends the run with p's refusal.
[[noreturn]] void tape_refuse(const struct tape_program *p);

// Ends the run for a tape in which tape_next found nothing.
[[noreturn]] void tape_none(void);

// Writes one warning line for what the witness found odd in p, which is
// the program in the image.
void tape_warn_odd(const struct tape_program *p);

// Whether the .P file whose program p is goes on past the end of the
// ZX81's memory, which the image does not hold.
int tape_past_memory(const struct tape_program *p);

#endif
