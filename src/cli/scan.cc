#include "scan.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/openfile.h"
#include "../export/scan.h"
#include "../game/game.h"
#include "../game/survey.h"
#include "matches.h"
#include "options.h"

#define COUNT_CHUNK 64    // bytes read at a time past what the image holds

// The bytes of `in` left after the image's share.
static unsigned long rest_of(FILE *in)
{
    static char chunk[COUNT_CHUNK];
    unsigned long n = 0, k;
    while ((k = (unsigned long)fread(chunk, 1, COUNT_CHUNK, in)) > 0)
        n += k;
    return n;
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
        err = errno;
        scan_unreadable(name, 0, strerror(err));
        fail_quiet = 0;
        return 1;
    }
    if (setjmp(fail_jump) == 0) {
        err = load_game(in, &size);
        size += rest_of(in);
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

int scan_files(int argc, char **argv, FILE *given)
{
    int status = 0, i = 1;
    const char *arg;
    scan_header();
    while ((arg = next_input(argc, argv, &i)) != 0) {
        struct match_cursor m;
        const char *name;
        matches_first(&m, arg);
        while ((name = matches_next(&m)) != 0)
            status |= scan_file(name, given);
    }
    return status;
}
