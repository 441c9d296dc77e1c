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
#include "files.h"
#include "options.h"
#include "scanfiles.h"
#include "usage.h"

#ifdef ZANDRIFT_DOS
#define HELP_NAME(argv0) "ZANDRIFT"   // DOS gives a program no name of its own
#else
#define HELP_NAME(argv0) (argv0)
#endif

void fresh_state(void)
{
    whole_abandon();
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

// Loads the input `name` (or the stream `given`) and writes its listing;
// returns the exit status.
static int run_input(const char *name, FILE *given)
{
    FILE *in = given ? given : open_file(name, "rb");
    unsigned long loaded;
    int err;
    if (!in) {
        report_file_error(name, errno);
        return 1;
    }
    err = load_game(in, &loaded);
    if (!given)
        fclose(in);
    if (err) {   // it opened, but would not be read
        report_file_error(name, err);
        return 1;
    }
    if (output_mode == MODE_BASIC || output_mode == MODE_VARS)
        need_program(name, loaded);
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

void end_after_failure(void)
{
    whole_abandon();   // a file half written is no file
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
    if (!cmd.output) {
        say("--apply writes a new .P file: name it with -o\n");
        return 1;
    }
    return apply_json(cmd.document, cmd.input, given, cmd.output);
#endif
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
    if (output_mode == MODE_APPLY)
        return run_apply(given);
    if (open_outputs())
        return 1;
    if (output_mode == MODE_SCAN)
        return scan_files(given) | finish_output();
    return run_input(cmd.input, given);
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
