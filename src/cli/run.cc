#include "driver.h"

#include "../listing/analyse.h"
#include "../zx81/charset.h"
#include "../zx81/fail.h"
#include "../zx81/output.h"
#include "../zx81/snap.h"
#include "files.h"
#include "options.h"

// The run after the fresh start; failures leave it through fail_jump.
static int run(int argc, char **argv, FILE *given)
{
    int status = parse_args(argc, argv);
    FILE *in = given;

    if (status >= 0)
        return status;
    if (!in)
        in = fopen(filename, "rb");
    if (!in) {
        report_file_error(filename);
        return 1;
    }
    load_snap(in);
    if (!given)
        fclose(in);
    zandrift();
    return finish_output();
}

static int fresh_run(int argc, char **argv, FILE *given, FILE *out, FILE *err)
{
    volatile int status;

    errfile = err;
    clear_snap();
    clear_options();
    clear_figures();
    inverse = 0;
    out_open(out, "standard output");
    status = setjmp(fail_jump);
    if (status == 0)
        status = run(argc, argv, given);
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
