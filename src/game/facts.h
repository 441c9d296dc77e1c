// What a collector sees of a program at a glance: what kind of file holds
// it, its title, a CRC by which two copies of it are known, and what is
// odd about the file that holds it.
#ifndef ZANDRIFT_GAME_FACTS_H
#define ZANDRIFT_GAME_FACTS_H

#include "../tape/tape.h"
#include "../zx81/remtext.h"

// The kinds of file, in the order of the names in `kind_name`.
#define FILE_GAME 0         // a game of this system, as the listing reads it
#define FILE_DAMAGED 1      // A$ and C$ there as its tables, but its data fails
#define FILE_PROGRAM 2      // a ZX81 program that is no such game
#define FILE_NOT_ZX81 3     // no ZX81 program: too short, or its bounds awry
#define FILE_UNREADABLE 4   // could not be read, or not trusted as read
#define FILE_NO_KIND 5      // a tape's line that is of no program: --program
                            // named none of those it holds

extern const char *const kind_name[5];

#ifdef ZANDRIFT_DOS
// The DOS program's one segment has no room for the reading of a REM as a
// title, nor for the look for a .P81's name in front of a .P: its titles
// are the names on tapes.
#define REM_TITLES 0
#define FACT_NOTE_SIZE 48    // its one note, a length's, and the NUL
#else
#define REM_TITLES 1
#define FACT_NOTE_SIZE 160   // the longest notes joined, and the NUL
#endif

struct facts {
    int kind;                  // FILE_...
    int has_crc;               // 0 where nothing was read
    unsigned long crc;         // of the program's bytes up to E_LINE
    int named;                 // 1: its title is its name on the tape
    char title[REM_TITLES ? TITLE_SIZE : 1];   // else its first REM's text
    char note[FACT_NOTE_SIZE]; // what the verdict does not say, or ""
};

// The facts of the program in the image, which tape_next gave as `p`
// (from a tape of the kind tape_kind), `game` being 1 when it lists as a
// game, `past` 1 when its .P file goes on past the ZX81's memory.  Reads
// the image only, and cannot fail.
void program_facts(struct facts *f, const struct tape_program *p, int game, int past);

// The facts of a file of which nothing was read: kind `kind`, note `note`
// (or 0).
void no_facts(struct facts *f, int kind, const char *note);

// Appends `note` to f's note, after "; " when it has one already.
void add_fact_note(struct facts *f, const char *note);

#endif
