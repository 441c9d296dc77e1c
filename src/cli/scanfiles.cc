#include "scanfiles.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/folder.h"
#include "../base/openfile.h"
#include "../export/scanrow.h"
#include "../game/facts.h"
#include "../game/game.h"
#include "../game/survey.h"
#include "../tape/reader.h"
#include "options.h"
#include "walk.h"

#define NOT_REGULAR "not a regular file"

// What the scan of one tape has come to; static, as it lives across the
// failures that each program's line may end with.
static struct {
    unsigned long size;      // the program's bytes, as its line gives them
    unsigned count, lines;   // programs found and lines written
    int reading;             // 1 while the tape is read, not a program
    int odd_file;            // 1: the file is no regular file, but was named
    struct facts f;          // the program's facts, for its line
} at;

// The facts of a file of which nothing was read, with the note that a
// file named on the command line is no regular file.
static const struct facts *nothing_read(int kind, const char *note)
{
    no_facts(&at.f, kind, note);
    if (FOLDERS && at.odd_file)
        add_fact_note(&at.f, NOT_REGULAR);
    return &at.f;
}

// A file that will not open: its error report, with a hint for a name that
// was meant as an option.
static void unopened(const char *name, int err)
{
    char why[96];   // room for every error's description and the hint
    const char *text = strerror(err);
    unsigned long n = strlen(text);
    static const char hint[] = " (options go before --scan)";
    const struct facts *f = nothing_read(FILE_UNREADABLE, 0);
    if (name[0] != '-' || err != ENOENT || n + sizeof hint > sizeof why) {
        scan_unreadable(name, 0, text, f);
        return;
    }
    memcpy(why, text, n);
    memcpy(why + n, hint, sizeof hint);
    scan_unreadable(name, 0, why, f);
}

// The failure's message, in its column.
static const char *verdict(void)
{
    unsigned long n = strlen(fail_text);
    if (n > 0 && fail_text[n - 1] == '\n')
        fail_text[n - 1] = 0;
    return fail_text;
}

// The line of the program in the image: "game" and its figures, or the
// message its listing would end with.  A .P longer than a ZX81's memory
// is read no further (/dev/zero never ends).
static void program_line(const char *name)
{
    struct survey s;
    int past = tape_past_memory(&game_tape);
    at.size = past ? SCAN_LONGER : game_tape.length;
    program_facts(&at.f, &game_tape, 0, past);
    if (FOLDERS && at.odd_file)
        add_fact_note(&at.f, NOT_REGULAR);
    if (game_tape.refused) {
        scan_line(name, at.size, game_tape.trouble, 0, &game_tape, &at.f);
        return;
    }
    survey_game(&s);
    at.f.kind = FILE_GAME;
    scan_line(name, at.size, 0, &s, &game_tape, &at.f);
}

// A failure while the tape itself was read ends its lines: a read that
// failed makes the file unreadable; anything else is the tape's verdict,
// of kind `kind`.  Returns 1 when the file could not be read.
static int tape_failed(const char *name, int kind)
{
    const char *note = reader_offset() == 0 && reader_end == 0 ? "an empty file" : 0;
    if (reader_error) {
        scan_unreadable(name, 0, strerror(reader_error), nothing_read(FILE_UNREADABLE, 0));
        return 1;
    }
    scan_line(name, 0, verdict(), 0, 0, nothing_read(kind, note));
    return 0;
}

// Whether the scan takes p: every program, unless --program names one.
static int wanted(const struct tape_program *p)
{
    return (!cmd.choice.number && !cmd.choice.name) || tape_wanted(&cmd.choice, p);
}

// Every program of the open tape that the scan takes, a line each.  A
// failure in a program's data is its verdict; the tape goes on after it.
static int scan_tape(const char *name, FILE *in)
{
    at.count = at.lines = 0;
    at.reading = 1;
    if (setjmp(fail_jump) != 0)
        return tape_failed(name, FILE_UNREADABLE);
    tape_open(in, name);
    for (;;) {
        if (setjmp(fail_jump) != 0) {
            if (at.reading)
                return tape_failed(name, FILE_UNREADABLE);
            scan_line(name, at.size, verdict(), 0, &game_tape, &at.f);
            continue;
        }
        at.reading = 1;
        if (!next_game())
            break;
        at.reading = 0;
        at.count++;
        if (!wanted(&game_tape))
            continue;
        at.lines++;
        program_line(name);
    }
    if (at.lines)
        return 0;
    if (setjmp(fail_jump) == 0)
        tape_not_there(&cmd.choice, at.count);
    return tape_failed(name, at.count ? FILE_NO_KIND : FILE_NOT_ZX81);   // the tape's verdict
}

// The input `name`: a walk's file is opened only as a regular file.
static FILE *open_scanned(const char *name, FILE *given, int walked, int *kind)
{
    *kind = PATH_FILE;
    if (FOLDERS && walked)
        return open_walked_input(name, kind);
    return open_input(name, given);
}

#if FOLDERS
// The line of a name that is not read: what it names, and the note.
static void skipped(const char *name, int kind)
{
    const char *what = kind == PATH_FIFO     ? "a FIFO: not read"
                       : kind == PATH_DEVICE ? "a device: not read"
                       : kind == PATH_LINKED_FOLDER
                           ? "a symbolic link to a folder: not followed"
                           : "not read";
    no_facts(&at.f, FILE_NOT_ZX81, NOT_REGULAR);
    scan_unreadable(name, 0, what, &at.f);
}
#else
#define skipped(name, kind)
#endif

// The lines of one file, each program read with fresh state, its failures
// caught here; `walked` when a folder's walk found it.  Returns 1 when the
// file could not be read.
static int scan_file(const char *name, FILE *given, int walked)
{
    static jmp_buf outer;
    FILE *in;
    int status, kind;
    memcpy(outer, fail_jump, sizeof outer);
    fail_quiet = 1;
    in = open_scanned(name, given, walked, &kind);
    if (!in) {
        if (kind != PATH_MISSING && kind != PATH_FILE)
            skipped(name, kind);   // no longer a regular file when opened
        else
            unopened(name, errno);
        fail_quiet = 0;
        return kind == PATH_MISSING || kind == PATH_FILE;
    }
    status = scan_tape(name, in);
    close_input();
    memcpy(fail_jump, outer, sizeof outer);
    fail_quiet = 0;
    return status;
}

#if FOLDERS
// The lines of every file in the folder `name` and in its folders.
static int scan_folder(const char *name)
{
    struct walk_step s;
    int status = 0;
    at.odd_file = 0;
    if (!walk_begin(name)) {
        scan_unreadable(name, 0, "a path too long to walk", nothing_read(FILE_UNREADABLE, 0));
        return 1;
    }
    while (walk_next(&s)) {
        if (s.what == STEP_FILE) {
            status |= scan_file(s.path, 0, 1);
        } else if (s.what == STEP_SKIPPED) {
            skipped(s.path, s.kind);
        } else {
            scan_unreadable(s.path, 0, s.why, nothing_read(FILE_UNREADABLE, 0));
            status = 1;
        }
    }
    return status;
}
#endif

// The lines of one name of the command line: a file, or a folder walked.
static int scan_name(const char *name, FILE *given)
{
#if FOLDERS
    int kind = given ? PATH_FILE : path_kind(name, 1);
    if (kind == PATH_FOLDER)
        return scan_folder(name);
    at.odd_file = kind != PATH_FILE && kind != PATH_MISSING;
#else
    at.odd_file = 0;
#endif
    return scan_file(name, given, 0);
}

int scan_files(FILE *given)
{
    int status = 0;
    struct input_cursor c;
    const char *name;
    scan_header();
    inputs_first(&c);
    while ((name = inputs_next(&c)) != 0)
        status |= scan_name(name, given);
    return status;
}
