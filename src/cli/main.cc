#include <stdio.h>

#include "run.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// The arguments as Windows has them, in UTF-16, so that every name the user
// can type arrives; the program takes them as UTF-8.  The run-time expands
// no wildcards: the program does, in the names of its input files alone
// (src/cli/matches.cc), never in the value of -o.
#define ARGS_MAX 16384                    // a command line has 32767 characters
#define ARGS_TEXT_SIZE (4 * 32768 + ARGS_MAX)   // each as UTF-8, and the NULs

extern "C" {
int _dowildcard = 0;
struct startup_info {
    int new_mode;
};
int __wgetmainargs(int *argc, wchar_t ***argv, wchar_t ***env, int wildcards,
                   struct startup_info *info);
}

// The wide arguments as UTF-8; argc 0 when they cannot be had.
static int utf8_args(char ***argv)
{
    static char text[ARGS_TEXT_SIZE];
    static char *args[ARGS_MAX + 1];
    struct startup_info info = { 0 };
    wchar_t **wide, **env;
    int argc = 0, used = 0;
    if (__wgetmainargs(&argc, &wide, &env, 0, &info) != 0)
        return 0;
    for (int i = 0; i < argc && i < ARGS_MAX; i++) {
        int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text + used,
                                    ARGS_TEXT_SIZE - used, 0, 0);
        if (n <= 0)
            return 0;
        args[i] = text + used;
        used += n;
    }
    argc = argc < ARGS_MAX ? argc : ARGS_MAX;
    args[argc] = 0;
    *argv = args;
    return argc;
}

static void fill_stream(int fd)
{
    intptr_t h = _get_osfhandle(fd);
    if (h != -1 && h != -2)   // -2: a stream with no console behind it
        return;
    int n = _open("NUL", fd ? _O_WRONLY : _O_RDONLY);
    if (n >= 0 && n != fd) {
        _dup2(n, fd);
        _close(n);
    }
}
#else
#include <errno.h>
#include <fcntl.h>

static void fill_stream(int fd)
{
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
        open("/dev/null", fd ? O_WRONLY : O_RDONLY);   // takes the lowest: fd
}
#endif

int main(int argc, char **argv)
{
    // A standard stream closed at start-up gets the null device, so that no
    // file opened later takes its place and its messages.
    for (int fd = 0; fd <= 2; fd++)
        fill_stream(fd);
#ifdef _WIN32
    char **wide_args;
    int n = utf8_args(&wide_args);
    if (n > 0) {
        argc = n;
        argv = wide_args;
    }
#endif
    return zandrift_main(argc, argv, stdout, stderr);
}
