#include "run.h"

#include <errno.h>

#include "../base/fail.h"
#include "../base/output.h"
#include "../base/flags.h"
#include "../base/openfile.h"
#include "../base/wholefile.h"
#include "../export/check.h"
#include "../export/dot.h"
#include "../export/json.h"
#include "../export/jsonout.h"
#include "../export/basiclist.h"
#include "../export/varslist.h"
#ifndef ZANDRIFT_DOS
#include "../apply/apply.h"
#endif
#include "../game/game.h"
#include "../zx81/snap.h"
#include "../zx81/sysvars.h"
#include "../listing/listing.h"
#include "convert.h"
#include "files.h"
#include "options.h"
#include "scanfiles.h"
#include "usage.h"

#ifdef ZANDRIFT_DOS
#define HELP_NAME(argv0) "ZANDRIFT"   // DOS gives a program no name of its own
#define WHOLE_ABANDON()               // it writes no file whole: no --apply, --convert
#else
#define HELP_NAME(argv0) (argv0)
#define WHOLE_ABANDON() whole_abandon()
#endif

void fresh_state(void)
{
    WHOLE_ABANDON();
    close_input();
    clear_game();
    clear_options();
    json_clear();
    dot_clear();
}

// --basic and --vars list any program, but there must be one: a file that
// ends before the system variables do holds none.
static void need_program(const char *name, unsigned long loaded)
{
    if (loaded == 0)
        fail("%s: the file is empty\n", name);
    if (VERSN + (long)loaded < PROG_START)
        fail("%s: the file ends at %ld, before the end of the system "
             "variables at %ld\n", name, VERSN + (long)loaded, PROG_START);
}

// Writes what the mode makes of the program in the image.
static int run_mode(const char *name)
{
    switch (output_mode) {
    case MODE_CHECK: return export_check(name) | finish_output();
    case MODE_JSON: export_json(); break;
    case MODE_DOT: export_dot(); break;
    case MODE_BASIC: export_basic(); break;
    case MODE_VARS: export_vars(); break;
    default: zandrift(); break;
    }
    return finish_output();
}

// Loads the program of the input `name` (or of the stream `given`) that
// --program names, and writes what the mode makes of it; returns the exit
// status.  The -o files are made before a .P is read, as the listing has
// always done, and after a tape's program is: a refused tape makes none.
static int run_input(const char *name, FILE *given)
{
    FILE *in = open_input(name, given);
    int err = errno;
    if (in) {
        tape_open(in, name);
        if (tape_kind != TAPE_P)
            take_game(&cmd.choice);
    }
    if (open_outputs())
        return 1;
    if (!in) {
        report_file_error(name, err);
        return 1;
    }
    if (tape_kind == TAPE_P)
        take_game(&cmd.choice);
    close_input();
    if (output_mode == MODE_BASIC || output_mode == MODE_VARS)
        need_program(name, game_tape.length);
    return run_mode(name);
}

void end_after_failure(void)
{
    WHOLE_ABANDON();   // a file half written is no file
#ifndef ZANDRIFT_DOS
    apply_clear();     // and a document half read is closed
#endif
    close_input();
    if (json_open())
        json_fail(fail_text);
    if (dot_open())
        dot_fail(fail_text);
    finish_output();
}

// --apply, which makes its -o file only when all has gone well.
static int run_apply(FILE *given)
{
#ifdef ZANDRIFT_DOS
    (void)given;
    say("--apply is not in the DOS program: its memory is too small\n");
    return 1;
#else
    struct apply_target to = { cmd.output, cmd.tape_name, cmd.rate };
    if (!cmd.output) {
        say("--apply writes a new .P file: name it with -o\n");
        return 1;
    }
    return apply_json(cmd.document, cmd.input, given, &cmd.choice, &to);
#endif
}

// --convert, which makes its -o file only when all has gone well.
static int convert(FILE *given)
{
#ifdef ZANDRIFT_DOS
    (void)given;
    say("--convert is not in the DOS program: its memory is too small for the "
        "tape writers\n");
    return 1;
#else
    return run_convert(cmd.input, given);
#endif
}

// What a command line that parsed may still not ask for.
static int refused(void)
{
    if (cmd.choice.all && output_mode != MODE_CONVERT && output_mode != MODE_SCAN) {
        say("--program all is for --convert and --scan: %s takes one program\n",
            cmd.mode_name ? cmd.mode_name : "the listing");
        return 1;
    }
    return 0;
}

// The run after the fresh start; failures leave it through fail_jump.  A
// run that writes only the usage text, --help or --version makes no -o
// file.
static int run(int argc, char **argv, FILE *given)
{
    switch (parse_args(argc, argv)) {
    case ARGS_REFUSED:
        return 1;
    case ARGS_LONG_HELP:
        help();
        return finish_output();   // to standard output
    case ARGS_VERSION:
        version();
        return finish_output();
    case ARGS_HELP:
        syntax(HELP_NAME(argv[0]));
        return 0;
    case ARGS_USAGE:
        syntax(argv[0]);
        return 0;
    }
    if (refused())
        return 1;
    if (output_mode == MODE_APPLY)
        return run_apply(given);
    if (output_mode == MODE_CONVERT)
        return convert(given);
    if (output_mode != MODE_SCAN)
        return run_input(cmd.input, given);
    if (open_outputs())
        return 1;
    return scan_files(given) | finish_output();
}

static int fresh_run(int argc, char **argv, FILE *given, FILE *out, FILE *err)
{
    volatile int status;

    errfile = err;
    fresh_state();
    out_open(out, "standard output");
    fail_quiet = warn_quiet = 0;
    status = setjmp(fail_jump);
    if (status == 0)
        status = run(argc, argv, given);
    else
        end_after_failure();
    close_listing();
    fflush(err);
    return status;
}

int zandrift_main(int argc, char **argv, FILE *out, FILE *err)
{
    static char empty[] = "";
    static char *no_args[] = { empty, 0 };

    if (argc < 1)   // a start-up that gave not even a name
        return fresh_run(1, no_args, 0, out, err);
    return fresh_run(argc, argv, 0, out, err);
}

int zandrift_main_on(FILE *in, int argc, char **argv, FILE *out, FILE *err)
{
    return fresh_run(argc, argv, in, out, err);
}
