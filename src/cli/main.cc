#include <stdio.h>

#include "run.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

// The C run-time's start-up expands wildcards in the arguments, as a shell
// would: "zandrift *.p" arrives as the names of the files.
extern "C" {
int _dowildcard = -1;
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
    return zandrift_main(argc, argv, stdout, stderr);
}
