#include "image.h"

#include "../base/crc32.h"
#include "basic.h"
#include "charset.h"
#include "snap.h"
#include "vars.h"

void clear_image(void)
{
    clear_snap();
    forget_lines();
    open_vars();
    inverse = 0;
}

int load_image(FILE *in, unsigned long *loaded)
{
    int err;
    clear_image();
    err = load_snap(in, loaded);
    open_vars();
    return err;
}

unsigned long image_crc32(long from, long to)
{
    unsigned long crc = CRC32_START;
#ifdef ZANDRIFT_FAR_IMAGE
    for (long a = from; a < to; a++)
        crc = crc32_step(crc, peek8(a));
#else
    from = from < SNAP_START ? SNAP_START : from;
    to = to > SNAP_END + 1 ? SNAP_END + 1 : to;
    if (from < to)
        crc = crc32_add(crc, snap + (from - SNAP_START), (unsigned long)(to - from));
#endif
    return crc32_end(crc);
}
