// BASIC program lines: walked in order, found by number, listed as text.
#ifndef ZANDRIFT_ZX81_BASIC_H
#define ZANDRIFT_ZX81_BASIC_H

#include "charset.h"
#include "number.h"
#include "snap.h"
#include "sysvars.h"

#define LAST_LINE 9999     // a greater number ends the program
#define LINE_HEAD 4        // number (big-endian) and length (little-endian)
#define PLAIN_WIDTH 6      // above this width a continued line carries ";"
#define LINE_INDEX_SIZE (2 * (LAST_LINE + 1))   // a line address per number

// The address just past the line at `a`: its head and as many bytes as its
// length says, the step the ROM's NEXT-ONE takes over a line.
inline long line_end(long a)
{
    return a + LINE_HEAD + peek16(a + 2);
}

// A walk along the chain of line lengths from PROG_START, as the ROM's
// LINE-ADDR walks it: it ends at the first number above 9999 (the display
// file's NEWLINE makes one), wherever that lies.
struct chain_cursor {
    long at;   // the next line's head
};

inline void chain_first(struct chain_cursor *c)
{
    c->at = PROG_START;
}

// Address of the next line, or 0: the walk ends at a number above 9999 (the
// display file's NEWLINE makes one) or at a head that leaves the image.
inline long chain_next(struct chain_cursor *c)
{
    long a = c->at;
    if (a + LINE_HEAD - 1 > SNAP_END || peek16be(a) > LAST_LINE)
        return 0;
    c->at = line_end(a);
    return a;
}

// Why a walk over the whole program ended before the display file.
#define PROG_DAMAGE_BOUNDS 5   // D_FILE lies below the program
#define PROG_DAMAGE_HEAD 1     // a line's head runs past D_FILE
#define PROG_DAMAGE_NUMBER 2   // a line number above 9999
#define PROG_DAMAGE_EMPTY 3    // a line of length 0: not even its NEWLINE
#define PROG_DAMAGE_PAST 4     // a line that runs past D_FILE

// A walk over the whole program, bounded by D_FILE: it ends at D_FILE, or
// early at the first damaged line (c->damage says why).
struct dfile_cursor {
    struct chain_cursor lines;
    long d_file;
    int damage;   // 0, or why the walk ended early (at lines.at)
};

void dfile_first(struct dfile_cursor *c);
// Address of the next line, whole and before D_FILE; 0 at the end, with
// c->damage saying why when the walk ended early.
long dfile_next(struct dfile_cursor *c);

// Forgets the index of line numbers: the image has changed.
void forget_lines(void);

// Address of the first line numbered `number` in the chain, or 0: where
// the lines stand in order, the line the ROM's LINE-ADDR finds for it.
long find_basic(unsigned long number);

// The codes of one line as a listing writes them: each number's hidden five
// bytes left out, as the ROM's NUMBER steps over them, and a break after
// each separator of a PRINT list.
struct line_codes {
    long at, end;           // the next code; the NEWLINE, or the image's end
    int quote, clause;      // inside a string literal; after AT
    int broke;              // the code before made a break
};

// Starts on the line at `line`.
void codes_first(struct line_codes *c, long line);

// The next code of the line, or -1 after the last.
inline int codes_next(struct line_codes *c)
{
    while (c->at < c->end) {
        int code = peek8(c->at++);
        if (code != NUMBER_MARK)
            return code;
        c->at += NUMBER_SIZE;   // the number's value
    }
    return -1;
}

// Whether a break follows `code`, which codes_next just gave: a ";" or ","
// of a PRINT list, outside a string and an AT clause, not straight after
// another break.
inline int codes_break(struct line_codes *c, int code)
{
    int brk = 0;
    if (code == CH_QUOTE) {
        c->quote = !c->quote;
        c->clause = 0;
    } else if (code == TK_AT) {
        c->clause = 1;
    } else if ((code == CH_SEMICOLON || code == CH_COMMA) && !c->clause
               && !c->quote && !c->broke) {
        brk = 1;
    }
    c->broke = brk;
    return brk;
}

// Writes the line at `address`: "%04d", then its codes up to (not
// including) the NEWLINE, breaking PRINT lists after their separators onto
// lines indented by `width` (with ";" when `width` is above PLAIN_WIDTH).
// The ROM's OUT-LINE lists the same codes, without the breaks.
void listline(long address, int width);

// Writes the codes of the line at `address` with no number and no breaks;
// a NEWLINE code among them starts a line indented by `width`.
void line_text(long address, int width);

// A new line indented by `width` spaces, with ";" when `width` is above
// PLAIN_WIDTH: how a continued text keeps to its comment column.
void continuation(int width);

#endif
