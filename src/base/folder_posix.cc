// The walk's calls on a POSIX system.
#include "folder.h"

#if FOLDERS && !defined(_WIN32)
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int kind_of(const struct stat *st)
{
    if (S_ISREG(st->st_mode))
        return PATH_FILE;
    if (S_ISDIR(st->st_mode))
        return PATH_FOLDER;
    if (S_ISFIFO(st->st_mode))
        return PATH_FIFO;
    if (S_ISCHR(st->st_mode) || S_ISBLK(st->st_mode))
        return PATH_DEVICE;
    return PATH_OTHER;
}

int path_kind(const char *path, int follow)
{
    struct stat st;
    if ((follow ? stat(path, &st) : lstat(path, &st)) != 0)
        return PATH_MISSING;
    if (!S_ISLNK(st.st_mode))
        return kind_of(&st);
    if (stat(path, &st) != 0)
        return PATH_MISSING;   // a link to nothing
    return S_ISDIR(st.st_mode) ? PATH_LINKED_FOLDER : kind_of(&st);
}

int folder_open(struct folder *f, const char *path)
{
    f->handle = opendir(path);
    return f->handle != 0;
}

const char *folder_next(struct folder *f)
{
    struct dirent *e;
    while ((e = readdir((DIR *)f->handle)) != 0) {
        const char *n = e->d_name;
        if (!(n[0] == '.' && (!n[1] || (n[1] == '.' && !n[2]))))
            return n;
    }
    return 0;
}

void folder_close(struct folder *f)
{
    if (f->handle)
        closedir((DIR *)f->handle);
    f->handle = 0;
}

FILE *open_regular(const char *path, int *kind)
{
    struct stat st;
    FILE *in;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);   // a FIFO does not wait
    *kind = PATH_MISSING;
    if (fd < 0)
        return 0;
    if (fstat(fd, &st) != 0 || (*kind = kind_of(&st)) != PATH_FILE) {
        int err = errno;
        close(fd);
        errno = err;
        return 0;
    }
    in = fdopen(fd, "rb");
    if (!in)
        close(fd);
    return in;
}
#endif
