#include "scanfiles.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/openfile.h"
#include "../export/scanrow.h"
#include "../game/game.h"
#include "../game/survey.h"
#include "options.h"

// Whether `in` holds a byte more than the image takes: a file longer
// than a ZX81's memory.  It is read no further (/dev/zero never ends).
static int longer(FILE *in, unsigned long loaded)
{
    unsigned char past;
    return loaded == LOAD_MAX && fread(&past, 1, 1, in) == 1;
}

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

// One file's line.  A failure in its data is its verdict; the scan goes on
// from its own exit point, and the next file starts afresh.  Returns 1
// when the file could not be read.
static int scan_file(const char *name, FILE *given)
{
    static jmp_buf outer;
    static FILE *in;
    static unsigned long size;
    struct survey s;
    int err;

    memcpy(outer, fail_jump, sizeof outer);
    fail_quiet = 1;
    size = 0;
    in = given ? given : open_file(name, "rb");
    if (!in) {
        unopened(name, errno);
        fail_quiet = 0;
        return 1;
    }
    if (setjmp(fail_jump) == 0) {
        err = load_game(in, &size);
        if (!err && longer(in, size))
            size = SCAN_LONGER;
        if (!given)
            fclose(in);
        in = 0;
        if (err) {
            scan_unreadable(name, size, strerror(err));
        } else {
            survey_game(&s);
            scan_line(name, size, 0, &s);
        }
    } else {
        unsigned long n = strlen(fail_text);
        if (n > 0 && fail_text[n - 1] == '\n')
            fail_text[n - 1] = 0;   // the message, in its column
        scan_line(name, size, fail_text, 0);
        err = 0;
    }
    memcpy(fail_jump, outer, sizeof outer);
    fail_quiet = 0;
    return err != 0;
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
