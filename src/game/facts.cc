#include "facts.h"

#include "../tape/loader.h"
#include "../tape/note.h"
#include "../zx81/charset.h"
#include "../zx81/image.h"
#include "../zx81/sysvars.h"
#include "survey.h"

#define SYSVARS_BYTES (PROG_START - VERSN)   // the system variables a .P holds
#define D_FILE_AT (SYS_D_FILE - VERSN)       // the bounds' places among them
#define VARS_AT (SYS_VARS - VERSN)
#define E_LINE_AT (SYS_E_LINE - VERSN)

const char *const kind_name[5] = {
    "game", "damaged game", "program", "not a ZX81 file", "unreadable",
};

void add_fact_note(struct facts *f, const char *note)
{
    if (f->note[0])
        add_note(f->note, FACT_NOTE_SIZE, "; ");
    add_note(f->note, FACT_NOTE_SIZE, "%s", note);
}

void no_facts(struct facts *f, int kind, const char *note)
{
    f->kind = kind;
    f->has_crc = 0;
    f->named = 0;
    f->title[0] = f->note[0] = 0;
    if (note)
        add_fact_note(f, note);
}

// Whether the system variables at `at` (VERSN's place) put D_FILE, VARS
// and E_LINE in order after them, as a ZX81 keeps them, with a first line
// (when there is one) numbered below 16384, as every line the ROM lists
// is: a text file's bytes may fall in order, but rarely so.
static int bounds_in_order(long at)
{
    long d_file = peek16(at + D_FILE_AT), vars = peek16(at + VARS_AT);
    long first = at + (PROG_START - VERSN);
    return PROG_START <= d_file && d_file <= vars && vars < peek16(at + E_LINE_AT)
           && (d_file == PROG_START || peek8(first) < 64);
}

// Whether the program at `at` (VERSN's place), of `length` bytes, ends at
// its E_LINE, or a byte after it (which some emulators add).
static int ends_at_e_line(long at, unsigned long length)
{
    unsigned long need = (unsigned long)(peek16(at + E_LINE_AT) - VERSN);
    return need > SYSVARS_BYTES && (need == length || need + 1 == length);
}

// Whether the `length` bytes at VERSN are a ZX81 program: the system
// variables whole, and the bounds in order or E_LINE where the file ends.  A program that moves
// D_FILE or VARS itself, as some 1K programs do, keeps its E_LINE.
static int zx81_program(unsigned long length)
{
    return length >= SYSVARS_BYTES
           && (bounds_in_order(VERSN) || ends_at_e_line(VERSN, length));
}

#if !defined(ZANDRIFT_DOS)
// The length of a tape name at the start of a .P file of `length` bytes,
// after which the bytes are a program in order that the file holds whole:
// a .P81's program under another name.  0 when there is none.
static long name_in_front(unsigned long length)
{
    long k = 0;
    while (k < TAPE_NAME_MAX && (unsigned long)k < length && peek8(VERSN + k) < 64)
        k++;   // the name's characters, bit 7 clear until its last
    if (k == TAPE_NAME_MAX || (unsigned long)k >= length
        || (peek8(VERSN + k) & ~NAME_END) >= 64)
        return 0;
    k++;
    if (ends_at_e_line(VERSN, length) || !bounds_in_order(VERSN + k))
        return 0;   // a .P that ends at its E_LINE, or no program after the name
    unsigned long need = (unsigned long)(peek16(VERSN + k + E_LINE_AT) - VERSN);
    return (unsigned long)k + need <= length ? k : 0;
}

#else
#define name_in_front(length) 0L
#endif

#if !defined(ZANDRIFT_DOS)
// The title from a tape's name of `length` characters at `name`.
static void name_title(char *title, const unsigned char *name, unsigned length)
{
    unsigned n = 0;
    for (unsigned i = 0; i < length && i < TITLE_MAX; i++) {
        const char *s = zx81font[name[i] & 63];
        while (*s)
            title[n++] = *s++;
    }
    title[n] = 0;
}

// The title of a .P81's program under another name: its name.
static void front_title(char *title, long k)
{
    unsigned char name[TAPE_NAME_MAX];
    for (long i = 0; i < k; i++)
        name[i] = (unsigned char)(peek8(VERSN + i) & ~NAME_END);
    name_title(title, name, (unsigned)k);
}
#endif

// The CRC of the program that begins at `at` (VERSN's place) and has
// `length` bytes there: up to its E_LINE, or what there is of it.
static unsigned long program_crc(long at, unsigned long length)
{
    unsigned long need = (unsigned long)(peek16(at + E_LINE_AT) - VERSN);
    if (length >= SYSVARS_THROUGH_E_LINE && need >= SYSVARS_THROUGH_E_LINE
        && need < length)
        length = need;
    return image_crc32(at, at + (long)length);
}

// The note on where a .P file of `length` bytes ends, against its E_LINE,
// for a program whose bounds are in order.
static void length_note(struct facts *f, unsigned long length, int past)
{
    unsigned long need = (unsigned long)(peek16(SYS_E_LINE) - VERSN);
    unsigned long n = need > length ? need - length : length - need;
    if (n)
        add_note(f->note, FACT_NOTE_SIZE, "%sends %s%lu byte%s %s E_LINE",
                 f->note[0] ? "; " : "", past ? "more than " : "", n, n == 1 ? "" : "s",
                 need > length ? "before" : "past");
}

// The kind of the program in the image, read from VERSN on.
static int kind_of(const struct tape_program *p, int game)
{
    if (p->refused)
        return FILE_UNREADABLE;
    if (game)
        return FILE_GAME;
    if (!zx81_program(p->length))
        return FILE_NOT_ZX81;
    return has_game_tables() ? FILE_DAMAGED : FILE_PROGRAM;
}

void program_facts(struct facts *f, const struct tape_program *p, int game, int past)
{
    long k = tape_kind == TAPE_P ? name_in_front(p->length) : 0;
    no_facts(f, kind_of(p, game), 0);
    f->has_crc = 1;
    f->crc = program_crc(VERSN + k, p->length - (unsigned long)k);
#if !defined(ZANDRIFT_DOS)
    if (k) {
        f->kind = FILE_PROGRAM;   // whatever it holds, as it was not read
        front_title(f->title, k);
        add_fact_note(f, "a .P81 under another name: a name in front of the program;"
                         " renamed to .p81 it reads");
        return;
    }
#endif
    if (tape_kind == TAPE_P && p->length == 0)
        add_fact_note(f, "an empty file");
    if (f->kind == FILE_NOT_ZX81 || f->kind == FILE_UNREADABLE)
        return;
    if (tape_kind == TAPE_P)
        length_note(f, p->length, past);
    f->named = p->name_length > 0;
    if (!f->named && REM_TITLES)
        rem_title(f->title);
}
