#include "apply.h"

#include <errno.h>

#include "../base/fail.h"
#include "../base/figure.h"
#include "../base/openfile.h"
#include "../base/wholefile.h"
#include "../game/analyse.h"
#include "../game/game.h"
#include "../game/survey.h"
#include "../tape/tapefile.h"
#include "../tape/tapeout.h"
#include "../zx81/basic.h"
#include "../zx81/image.h"
#include "../zx81/sysvars.h"
#include "../zx81/vars.h"
#include "blocks.h"
#include "edits.h"
#include "members.h"
#include "newimage.h"
#include "newprog.h"
#include "newvars.h"

#define SNIFF 16   // bytes enough to tell a .P file's system variables

static int json_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether `b`, the first `n` bytes of a file, begin a JSON object or array.
static int looks_like_json(const unsigned char *b, unsigned long n)
{
    unsigned long i = 0;
    while (i < n && json_space(b[i]))
        i++;
    return i < n && (b[i] == '{' || b[i] == '[');
}

// Whether they begin a .P file: D_FILE, VARS and E_LINE (from VERSN + 3,
// + 7 and + 11) in the ZX81's order, past the program's start.
static int looks_like_image(const unsigned char *b, unsigned long n)
{
    long d_file, vars_at, e_line_at;
    if (n < SNIFF || looks_like_json(b, n))
        return 0;
    d_file = b[SYS_D_FILE - VERSN] | b[SYS_D_FILE - VERSN + 1] << 8;
    vars_at = b[SYS_VARS - VERSN] | b[SYS_VARS - VERSN + 1] << 8;
    e_line_at = b[SYS_E_LINE - VERSN] | b[SYS_E_LINE - VERSN + 1] << 8;
    return PROG_START <= d_file && d_file <= vars_at && vars_at < e_line_at;
}

// A document that is a .P file, as when the two are given the other way
// round, is refused by what it is.
static void check_document_kind(const char *name)
{
    unsigned char b[SNIFF];
    unsigned long n;
    FILE *f = fopen(name, "rb");
    if (!f)
        return;   // reported when it is read
    n = fread(b, 1, sizeof b, f);
    fclose(f);
    if (looks_like_image(b, n))
        fail("%s is not a JSON document: it starts with a ZX81 image (--apply takes "
             "the document first, then the game)\n", name);
}

// A game file that is a JSON document is refused by what it is.
static void check_game_kind(const char *name, unsigned long loaded)
{
    unsigned char b[SNIFF];
    for (unsigned long i = 0; i < SNIFF; i++)
        b[i] = (unsigned char)peek8(VERSN + (long)i);
    if (looks_like_json(b, loaded < SNIFF ? loaded : SNIFF))
        fail("%s is a JSON document, not a ZX81 program (--apply takes the document "
             "first, then the game)\n", name);
}

// Loads the game; returns the bytes of its program, or -1 after reporting
// a file that will not open.
static long load(const char *name, FILE *given, const struct tape_choice *c)
{
    FILE *in = open_input(name, given);
    if (!in) {
        report_file_error(name, errno);
        return -1;
    }
    tape_open(in, name);
    take_game(c);
    if (tape_past_memory(&game_tape))
        warn("%s: what follows address 65535 is no part of the ZX81's memory; "
             "the new file leaves it out\n", name);
    close_input();
    check_game_kind(name, game_tape.length);
    return (long)game_tape.length;
}

static FILE *document;   // open while it is read: a fault leaves it open

void apply_clear(void)
{
    if (document)
        fclose(document);
    document = 0;
}

static int read_document(const char *name)
{
    document = open_file(name, "rb");
    if (!document) {
        report_file_error(name, errno);
        return 1;
    }
    read_edits(document, name);   // fails on a fault
    apply_clear();
    resolve_members();
    check_emptied();
    check_blocks();
    return 0;
}

// The game's areas must lie in the ZX81's order for them to be laid out
// anew.
static void check_order(long file_end)
{
    long d_file = peek16(SYS_D_FILE);
    if (!(PROG_START <= d_file && d_file <= vars && vars <= e_line
          && vars <= file_end))
        fail("The game's program, display file and variables are not in the "
             "ZX81's order, so they cannot be laid out anew\n");
    if (edits.present[PART_OBJECTS] && edits.present[PART_STARTS]
        && edits.count[PART_OBJECTS] != edits.count[PART_STARTS])
        fail("The document has %d objects but %d start positions\n",
             (int)edits.count[PART_OBJECTS], (int)edits.count[PART_STARTS]);
    if (edits.present[PART_OBJECTS] && !edits.present[PART_STARTS]
        && edits.count[PART_OBJECTS] != (long)obj_count)
        fail("The document changes the number of objects but leaves out "
             "their start positions\n");
    if (edits.present[PART_STARTS] && !edits.present[PART_OBJECTS]
        && edits.count[PART_STARTS] != (long)obj_count)
        fail("The document has %d start positions but the game %d objects, "
             "and leaves the objects out\n",
             (int)edits.count[PART_STARTS], (int)obj_count);
    if (edits.has_carry && edits.carry != figure_signed(carry) && !find_basic(CARRY_LINE))
        fail("The game has no line %d to hold the carrying capacity\n", CARRY_LINE);
}

static void lay_out(long file_end)
{
    warn_quiet = 1;   // the survey has warned of each number already
    new_begin(file_end);
    new_copy(VERSN, PROG_START);   // the system variables, moved at the end
    new_program();
    new_copy(peek16(SYS_D_FILE), vars);   // the display file
    new_variables(file_end);
    new_system_variables();
    new_must_fit();
    warn_quiet = 0;
}

// The new file, whole or not at all: an existing one keeps its bytes
// unless the new one is written to its end.
static int write_image(const char *name)
{
    FILE *f = whole_open(name);
    int err;
    if (!f) {
        report_file_error(name, errno);
        return 1;
    }
    if (fwrite(new_image, 1, new_size, f) != new_size) {
        err = errno ? errno : EIO;
        whole_abandon();
    } else {
        err = whole_commit();
    }
    if (err)
        report_file_error(name, err);
    return err != 0;
}

// The new game as the tape form that the target names: the new image
// takes the old one's place, to be written from there.
static int write_tape(const char *game, const struct apply_target *to, int form)
{
    unsigned char name[TAPE_NAME_MAX];
    unsigned n = choose_name(to->tape_name, game_tape.name, game_tape.name_length,
                             to->path, name);
    clear_image();
    for (unsigned long i = 0; i < new_size; i++)
        poke8(VERSN + (long)i, new_image[i]);
    tape_file_begin(to->path, form, to->rate,
                    form == FORM_WAV ? tape_wav_samples(name, n, new_size, to->rate) : 0);
    tape_write_program(game, name, n, new_size);
    tape_file_end();
    return 0;
}

int apply_json(const char *json, const char *game, FILE *given,
               const struct tape_choice *c, const struct apply_target *to)
{
    struct survey s;
    long size;
    int form = tape_form(to->path);
    check_document_kind(json);
    size = load(game, given, c);
    if (size < 0)
        return 1;
    survey_game(&s);   // a game whose listing fails is refused with its message
    check_variables();
    if (read_document(json))
        return 1;
    check_order(VERSN + size);
    lay_out(VERSN + size);
    if (form == FORM_NONE || form == FORM_P)   // any other name: a .P, as always
        return write_image(to->path);
    return write_tape(game, to, form);
}
