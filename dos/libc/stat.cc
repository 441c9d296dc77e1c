// A file's identity on DOS: its drive and a hash of its full name.
#include <errno.h>
#include <sys/stat.h>

#include "dos.h"

#define TRUENAME_SIZE 128

int stat(const char *name, struct stat *st)
{
    char full[TRUENAME_SIZE];
    struct dos_regs r = { 0x4300, 0, 0, NEAR(name), 0, 0 };   // attributes
    if (int21(&r)) {   // no such file
        errno = (int)(r.ax & 0xFFFF);
        return -1;
    }
    r = { 0x6000, 0, 0, 0, NEAR(name), NEAR(full) };   // TRUENAME
    if (int21(&r)) {
        errno = (int)(r.ax & 0xFFFF);
        return -1;
    }
    unsigned long long h = 14695981039346656037ULL;   // FNV-1a
    for (const char *p = full; *p && p < full + TRUENAME_SIZE; p++)
        h = (h ^ (unsigned char)*p) * 1099511628211ULL;
    st->st_dev = (unsigned)(full[0] & 31);
    st->st_ino = h;
    return 0;
}
