#include "tapefile.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/wholefile.h"
#include "tapeout.h"

static const char *file_name;

void tape_file_begin(const char *path, int form, unsigned long rate,
                     unsigned long wav_samples)
{
    FILE *f = whole_open(path);
    if (!f)
        fail("%s: %s\n", path, strerror(errno ? errno : EIO));
    file_name = path;
    tape_write_begin(f, path, form, rate, wav_samples);
}

void tape_file_end(void)
{
    int err;
    tape_write_end();
    err = whole_commit();
    if (err)
        fail("%s: %s\n", file_name, strerror(err));
}
