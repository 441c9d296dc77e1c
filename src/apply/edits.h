// What an edited JSON export gives: the game's database section by
// section, its texts as the document holds them (UTF-8), and the members
// spelled out beside them, read into fixed stores to be laid out into a
// new image.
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

// Which members beside the text the document gives for a piece.
#define GIVEN_WORDS 1        // a Response row's two word numbers: pair[]
#define GIVEN_CONDITIONS 2   // a row's conditions: items
#define GIVEN_ACTIONS 4      // a row's actions: items after its conditions
#define GIVEN_EXITS 8        // a connection's exits (rows layout): items
#define GIVEN_WORD 16        // an object word's word number: pair[0]
#define GIVEN_OBJECT 32      // an object word's object: pair[1]
#define GIVEN_NUMBER 64      // a line's, entry's or item's number; a location

// One row, element, entry or line.
// Kept small: a document may hold a hundred thousand of them.
struct piece {
    int32_t text;            // offset of its text in the text store, or NO_TEXT
    uint32_t len;            // of the text, in bytes
    int32_t number;          // a line's or word's number; a start location
    int32_t to[DIRECTIONS];  // the destinations by direction (M$(room, j))
    int32_t pair[2];         // see GIVEN_WORDS, GIVEN_WORD, GIVEN_OBJECT
    int32_t index;           // its place in its section's JSON array, from 1
    int32_t sub;             // a line's place in its block's lines, from 1
    int32_t item;            // a line's location or message number
    int32_t again;           // the next system message of its number, or -1
    int32_t items;           // its first given item, or -1
    uint16_t listed[2];      // its conditions and actions, or its exits ([0])
    unsigned char given;     // GIVEN_...
    unsigned char part;      // its section
};

// A condition, an action or an exit as its members give it.
#define NO_CODE -1         // letter: no "code" member
#define KEYWORD_ABSENT 0   // keyword_given: no "keyword" member
#define KEYWORD_NULL 1     // "keyword": null
#define KEYWORD_NAMED 2    // "keyword": a code's keyword, in `keyword`

struct given_item {
    const struct code *keyword;   // the first code of its list with that keyword
    int32_t value[2];             // operand values; an exit's word and destination
    int32_t index;                // its place in its list, from 1
    short letter;                 // the code letter as decoded text, or NO_CODE
    signed char keyword_given;    // KEYWORD_...
    signed char values;           // operand values given, -1 without "operands"
    signed char list;             // CONDITIONS or ACTIONS; 0 for an exit
    unsigned char given;          // an exit: GIVEN_WORD, and GIVEN_NUMBER for its "to"
};

struct edits {
    int present[PARTS];          // the document holds the section
    long first[PARTS], count[PARTS];   // its pieces in the piece store
    int has_carry;               // the carrying capacity given
    long carry;
};

extern struct edits edits;   // set by read_edits

// Reads the document `f` (named `name` in messages) into `edits` and the
// stores; fails with one message on a fault of the JSON (its line and
// column), a format it does not know, a failure the export ended with, a
// member the format does not have, or a member of the wrong kind or out
// of its range (its place in the document).  The game is loaded: its
// layouts and figures say what the document may hold.
void read_edits(FILE *f, const char *name);

// The piece `k` (from 0) of section `part`, and its text.
const struct piece *edit_piece(int part, long k);
const char *edit_text(const struct piece *p);
// Gives piece `p` the text `text` of `len` bytes in place of its own.
void edit_give_text(const struct piece *p, const char *text, unsigned long len);
// The given item `k` (from 0) of piece `p`: its conditions and actions
// (or exits) in the order the document gives them, listed[0] + listed[1].
const struct given_item *edit_item(const struct piece *p, long k);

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
// The same for an item of a piece: "response.rows[0].conditions[1]", with
// `member` after it when it is not 0.
const char *edit_item_place(const struct piece *p, const struct given_item *it,
                            const char *member);
// The item the piece belongs to as the listing counts it, and its place:
// "message 4 (messages[3]), line 5040" (the line `with_line`), "object 2
// (objects[1])".
const char *edit_listed_place(const struct piece *p, int with_line);

#endif
