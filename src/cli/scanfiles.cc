#include "scanfiles.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/openfile.h"
#include "../export/scanrow.h"
#include "../game/game.h"
#include "../game/survey.h"
#include "../tape/reader.h"
#include "options.h"

// A file that will not open: its error report, with a hint for a name that
// was meant as an option.
static void unopened(const char *name, int err)
{
    char why[96];   // room for every error's description and the hint
    const char *text = strerror(err);
    unsigned long n = strlen(text);
    static const char hint[] = " (options go before --scan)";
    if (name[0] != '-' || err != ENOENT || n + sizeof hint > sizeof why) {
        scan_unreadable(name, 0, text);
        return;
    }
    memcpy(why, text, n);
    memcpy(why + n, hint, sizeof hint);
    scan_unreadable(name, 0, why);
}

// The failure's message, in its column.
static const char *verdict(void)
{
    unsigned long n = strlen(fail_text);
    if (n > 0 && fail_text[n - 1] == '\n')
        fail_text[n - 1] = 0;
    return fail_text;
}

// What the scan of one tape has come to; static, as it lives across the
// failures that each program's line may end with.
static struct {
    unsigned long size;      // the program's bytes, as its line gives them
    unsigned count, lines;   // programs found and lines written
    int reading;             // 1 while the tape is read, not a program
} at;

// The line of the program in the image: "game" and its figures, or the
// message its listing would end with.  A .P longer than a ZX81's memory
// is read no further (/dev/zero never ends).
static void program_line(const char *name)
{
    struct survey s;
    at.size = tape_past_memory(&game_tape) ? SCAN_LONGER : game_tape.length;
    if (game_tape.refused) {
        scan_line(name, at.size, game_tape.trouble, 0, &game_tape);
        return;
    }
    survey_game(&s);
    scan_line(name, at.size, 0, &s, &game_tape);
}

// A failure while the tape itself was read ends its lines: a read that
// failed makes the file unreadable; anything else is the tape's verdict.
// Returns 1 when the file could not be read.
static int tape_failed(const char *name)
{
    if (reader_error) {
        scan_unreadable(name, 0, strerror(reader_error));
        return 1;
    }
    scan_line(name, 0, verdict(), 0, 0);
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
        return tape_failed(name);
    tape_open(in, name);
    for (;;) {
        if (setjmp(fail_jump) != 0) {
            if (at.reading)
                return tape_failed(name);
            scan_line(name, at.size, verdict(), 0, &game_tape);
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
    return tape_failed(name);   // its message is the tape's verdict
}

// The lines of one file, each program read with fresh state, its failures
// caught here.  Returns 1 when the file could not be read.
static int scan_file(const char *name, FILE *given)
{
    static jmp_buf outer;
    FILE *in;
    int status;
    memcpy(outer, fail_jump, sizeof outer);
    fail_quiet = 1;
    in = open_input(name, given);
    if (!in) {
        unopened(name, errno);
        fail_quiet = 0;
        return 1;
    }
    status = scan_tape(name, in);
    close_input();
    memcpy(fail_jump, outer, sizeof outer);
    fail_quiet = 0;
    return status;
}

int scan_files(FILE *given)
{
    int status = 0;
    struct input_cursor c;
    const char *name;
    scan_header();
    inputs_first(&c);
    while ((name = inputs_next(&c)) != 0)
        status |= scan_file(name, given);
    return status;
}
