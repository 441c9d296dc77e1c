// The DOS program's behaviour on the host: what a 16-bit DOS build of these
// sources does, for testing where no DOS compiler is at hand.  The figures
// are 16 bits wide (the core is built with ZANDRIFT_FIGURE16); here the
// start-up does what DOS and its C library would do:
// - the arguments are joined into one command tail and split again at white
//   space only, at most 28 of them, with an empty program name;
// - every text stream writes "\n" as carriage return and line feed (the -o
//   files through the linker's wrapping of fopen).
#include <stdio.h>
#include <string.h>
#include <sys/types.h>

#include "run.h"
#include "tail.h"

#define TAIL_SIZE 65536

extern "C" FILE *__real_fopen(const char *name, const char *mode);

// A stream that writes each "\n" to `f` as "\r\n".
static ssize_t write_crlf(void *cookie, const char *buf, size_t n)
{
    FILE *f = (FILE *)cookie;
    for (size_t i = 0; i < n; i++) {
        if (buf[i] == '\n' && fputc('\r', f) == EOF)
            return -1;
        if (fputc(buf[i], f) == EOF)
            return -1;
    }
    return fflush(f) == EOF ? -1 : (ssize_t)n;   // errors show at once
}

static int close_crlf(void *cookie)
{
    FILE *f = (FILE *)cookie;
    return f == stdout || f == stderr ? fflush(f) : fclose(f);
}

static FILE *text_stream(FILE *f)
{
    cookie_io_functions_t io = { 0, write_crlf, 0, close_crlf };
    FILE *t = fopencookie(f, "w", io);
    if (t)
        setvbuf(t, 0, _IOFBF, BUFSIZ);
    return t;
}

// fopen as DOS's C library has it: text streams for writing end lines with
// CR LF.
extern "C" FILE *__wrap_fopen(const char *name, const char *mode)
{
    FILE *f = __real_fopen(name, mode);
    if (!f || strchr(mode, 'b') || !strchr(mode, 'w'))
        return f;
    return text_stream(f);
}

int main(int argc, char **argv)
{
    static char tail[TAIL_SIZE];
    static char name[] = "";
    static char *args[TAIL_ARGS + 2];
    size_t used = 0;
    FILE *out = text_stream(stdout);
    FILE *err = text_stream(stderr);
    int status;

    for (int i = 1; i < argc; i++) {
        size_t n = strlen(argv[i]);
        if (used + n + 2 > sizeof tail)
            break;   // a DOS tail is much shorter still
        if (i > 1)
            tail[used++] = ' ';
        memcpy(tail + used, argv[i], n);
        used += n;
    }
    tail[used] = 0;
    status = zandrift_main(split_tail(tail, name, args), args, out, err);
    fclose(out);
    fclose(err);
    fflush(stdout);
    return ferror(stdout) && status == 0 ? 1 : status;
}
