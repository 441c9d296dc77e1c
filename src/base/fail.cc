#include "fail.h"

#include <stdarg.h>
#include <string.h>

#include "fmt.h"
#include "output.h"

FILE *errfile;
jmp_buf fail_jump;
char fail_text[FAIL_TEXT_SIZE];
int fail_quiet;
int warn_quiet;

int finish_output(void)
{
    int err = out_flush();
    if (!err)
        return 0;
    report_file_error(outname, err);
    return 1;
}

// The text of a message into `into` (FAIL_TEXT_SIZE bytes), its names
// and texts from outside shown escaped; a message cut short still ends its
// line.  Returns its length.
static unsigned long message(char *into, const char *fmt, va_list ap)
{
    struct sink t = { into, 0, FAIL_TEXT_SIZE, SHOW_ESCAPED };
    unsigned long n = strlen(fmt);
    sink_vfmt(&t, fmt, ap);
    if (n && fmt[n - 1] == '\n' && t.used > 0 && into[t.used - 1] != '\n')
        into[t.used - 1] = '\n';
    return t.used;
}

void fail(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    message(fail_text, fmt, ap);
    va_end(ap);
    out_drain();   // what was written before the failure comes first
    if (!fail_quiet) {
        fwrite(fail_text, 1, strlen(fail_text), errfile);
        fflush(errfile);
    }
    longjmp(fail_jump, 1);
}

static void write_message(const char *fmt, va_list ap)
{
    char text[FAIL_TEXT_SIZE];
    fwrite(text, 1, message(text, fmt, ap), errfile);
}

void say(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    write_message(fmt, ap);
    va_end(ap);
}

void warn(const char *fmt, ...)
{
    va_list ap;
    if (fail_quiet || warn_quiet)
        return;
    va_start(ap, fmt);
    write_message(fmt, ap);
    va_end(ap);
}

void report_file_error(const char *name, int err)
{
    say("%s: %s\n", name, strerror(err));
}
