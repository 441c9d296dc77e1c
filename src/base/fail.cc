#include "fail.h"

#include <stdarg.h>
#include <string.h>

#include "output.h"

FILE *errfile;
jmp_buf fail_jump;

int finish_output(void)
{
    int err = out_flush();
    if (!err)
        return 0;
    fprintf(errfile, "%s: %s\n", outname, strerror(err));
    return 1;
}

void fail(const char *fmt, ...)
{
    va_list ap;
    int err = out_flush();

    va_start(ap, fmt);
    vfprintf(errfile, fmt, ap);
    va_end(ap);
    if (err)
        fprintf(errfile, "%s: %s\n", outname, strerror(err));
    fflush(errfile);
    longjmp(fail_jump, 1);
}

void warn(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vfprintf(errfile, fmt, ap);
    va_end(ap);
}
