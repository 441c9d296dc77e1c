#include "tape.h"

#include <string.h>

#include "../zx81/image.h"
#include "../zx81/snap.h"
#include "../zx81/vars.h"
#include "decode.h"
#include "loader.h"
#include "note.h"
#include "reader.h"
#include "tzx.h"
#include "wav.h"
#include "witness.h"

#define RIFF_SIZE 12                 // "RIFF", a size, "WAVE"
#define P81_EXTENSION ".p81"
// A .P81 program after another needs a name and the system variables up
// to E_LINE; fewer bytes after a program are the program's own.
#define P81_LOOK (TAPE_NAME_MAX + SYSVARS_THROUGH_E_LINE)
#define E_LINE_AT 11                 // E_LINE's place among the system variables

int tape_kind;
char tape_where[WHERE_SIZE];

static unsigned given;   // programs given so far
static int lost;         // a .P81 whose next program cannot be found

static int ends_with(const char *name, const char *ext)
{
    size_t n = strlen(name), k = strlen(ext);
    if (n < k)
        return 0;
    for (size_t i = 0; i < k; i++) {
        char c = name[n - k + i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != ext[i])
            return 0;
    }
    return 1;
}

void tape_open(FILE *in, const char *name)
{
    reader_open(in, name);
    unsigned n = reader_peek(RIFF_SIZE);   // a read error shows when the program is read
    given = 0;
    lost = 0;
    tape_where[0] = 0;
    add_note(tape_where, WHERE_SIZE, "%s", name);
    if (n >= RIFF_SIZE && memcmp(reader_buf, "RIFF", 4) == 0
        && memcmp(reader_buf + 8, "WAVE", 4) == 0) {
        tape_kind = TAPE_WAV;
#if TAPE_RECORDINGS
        wav_open();
        decode_open(SOURCE_WAV, wav.channels, wav.rate);
#else
        fail("%s: a WAV recording, which the DOS program does not read\n", name);
#endif
    } else if (n >= 8 && memcmp(reader_buf, TZX_SIGNATURE, 8) == 0) {
        tape_kind = TAPE_TZX;
#if TAPE_TZX_FILES
        tzx_open();
#else
        fail("%s: a TZX file, which the DOS program does not read\n", name);
#endif
    } else {
        tape_kind = ends_with(name, P81_EXTENSION) ? TAPE_P81 : TAPE_P;
    }
}

// A .P: the file as memory from VERSN, as far as memory goes.
static int next_p(struct tape_program *p)
{
    if (given)
        return 0;
    load_begin(p, 1, 0);
#ifdef ZANDRIFT_FAR_IMAGE
    int b;   // a byte at a time: the DOS program's segment has no room for more
    while (p->length < LOAD_MAX && (b = read_byte()) >= 0)
        poke8(VERSN + (long)p->length++, b);
#else
    unsigned have;
    while (p->length < LOAD_MAX && (have = reader_fill(1)) != 0) {   // a buffer at a time
        unsigned k = LOAD_MAX - p->length < have ? (unsigned)(LOAD_MAX - p->length) : have;
        poke_bytes(VERSN + (long)p->length, reader_buf + reader_pos, k);
        reader_pos += k;
        p->length += k;
    }
#endif
    open_vars();
    return 1;
}

// Whether the unread bytes begin a program: a name, then system variables
// whose E_LINE lies past them.
static int p81_follows(void)
{
    unsigned n = reader_fill(P81_LOOK);
    const unsigned char *q = reader_buf + reader_pos;
    unsigned k = 0;
    while (k < n && k < TAPE_NAME_MAX && !(q[k] & NAME_END))
        k++;
    if (k == n || k == TAPE_NAME_MAX || n < k + 1 + SYSVARS_THROUGH_E_LINE)
        return 0;
    const unsigned char *e = q + k + 1 + E_LINE_AT;
    return (e[0] | e[1] << 8) >= VERSN + SYSVARS_THROUGH_E_LINE;
}

static void p81_refuse(struct tape_program *p, unsigned long at, const char *why)
{
    p->refused = 1;
    add_note(p->trouble, TROUBLE_SIZE, "%s: byte %lu: ", tape_name, at);
    if (why)
        add_note(p->trouble, TROUBLE_SIZE, "%s", why);
    else
        load_stopped(p, p->trouble, TROUBLE_SIZE);
}

// A .P81: a name and a program, again and again.
static int next_p81(struct tape_program *p)
{
    if (lost || reader_fill(1) == 0)
        return 0;
    unsigned long at = reader_offset();
    load_begin(p, given + 1, 1);
    while (load_state != PAST_END || !p81_follows()) {
        int b = read_byte();
        if (b < 0)
            break;
        const char *why = load_byte(p, b);
        if (why) {
            p81_refuse(p, at, why);
            lost = 1;   // where this program ends is not known
            return 1;
        }
    }
    if (load_state != PAST_END)
        p81_refuse(p, at, 0);
    else
        load_end(p);
    return 1;
}

int tape_next(struct tape_program *p)
{
    int found;
    switch (tape_kind) {
    case TAPE_P: found = next_p(p); break;
    case TAPE_P81: found = next_p81(p); break;
#if TAPE_TZX_FILES
    case TAPE_TZX: found = tzx_next(p, given + 1); break;
#endif
#if TAPE_RECORDINGS
    default: found = decode_next(p, given + 1); break;
#else
    default: found = 0; break;
#endif
    }
    if (!found) {
        clear_image();
        return 0;
    }
    given = p->number;
    return 1;
}

void tape_refuse(const struct tape_program *p)
{
    fail("%s\n", p->trouble);
}

void tape_none(void)
{
    fail("%s: holds no ZX81 program\n", tape_name);
}

void tape_warn_odd(const struct tape_program *p)
{
    char name[NAME_TEXT_SIZE];
    char odd[TROUBLE_SIZE] = "";
    name_text(p->name, p->name_length, name);
    describe_odd(p->odd, odd, TROUBLE_SIZE);
    warn("%s: program %u (%s): %s\n", tape_name, p->number, name, odd);
}

int tape_past_memory(const struct tape_program *p)
{
    return tape_kind == TAPE_P && p->length == LOAD_MAX && read_byte() >= 0;
}
