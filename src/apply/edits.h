// What an edited JSON export gives: the game's database section by
// section, its texts as the document holds them (UTF-8), read into fixed
// stores to be laid out into a new image.
#ifndef ZANDRIFT_APPLY_EDITS_H
#define ZANDRIFT_APPLY_EDITS_H

#include <stdint.h>
#include <stdio.h>

#include "../game/exits.h"

// The sections, as the export names them.
#define PART_RESPONSE 0      // rows of A$
#define PART_PROCESS 1       // rows of C$
#define PART_OBJECTS 2       // rows of O$
#define PART_LOCATIONS 3     // lines of the locations' texts
#define PART_MESSAGES 4      // lines of the messages' texts
#define PART_CONNECTIONS 5   // rows, or elements, of M$
#define PART_VOCABULARY 6    // rows of V$, or entries of the packed block
#define PART_STARTS 7        // elements of Q
#define PART_SYSTEM 8        // system messages' lines
#define PART_OBJECT_WORDS 9  // rows of T$
#define PARTS 10

#define NO_TEXT (-1L)

// One row, element, entry or line.
// Kept small: a document may hold a hundred thousand of them.
struct piece {
    int32_t text;            // offset of its text in the text store, or NO_TEXT
    uint32_t len;            // of the text, in bytes
    int32_t number;          // a line's or word's number; a start location
    int to[DIRECTIONS];      // the destinations by direction (M$(room, j))
    int index;               // its place in its section's JSON array, from 1
    int sub;                 // a line's place in its block's lines, from 1
    int32_t again;           // the next system message of its number, or -1
    unsigned char part;      // its section
};

struct edits {
    int present[PARTS];          // the document holds the section
    long first[PARTS], count[PARTS];   // its pieces in the piece store
    int has_carry, has_base;     // the game's figures given
    long carry, message_base;
};

extern struct edits edits;   // set by read_edits

// Reads the document `f` (named `name` in messages) into `edits` and the
// stores; fails with one message on a fault of the JSON (its line and
// column), a format it does not know, a failure the export ended with, or a
// member of the wrong kind (its place in the document).
void read_edits(FILE *f, const char *name);

// The piece `k` (from 0) of section `part`, and its text.
const struct piece *edit_piece(int part, long k);
const char *edit_text(const struct piece *p);

// The piece that gives BASIC line `number`, or 0.  A damaged program may
// hold several system message lines of one number: edit_line_again() gives
// the piece of the next, or 0.
const struct piece *edit_line(long number);
const struct piece *edit_line_again(const struct piece *p);

// The section's name in the document: "objects".
const char *edit_section(int part);

// The place of a piece in the document, as a message names it:
// "objects[3].text", "messages[1].lines[0].text (line 5020)".
const char *edit_place(int part, const struct piece *p, const char *member);

#endif
