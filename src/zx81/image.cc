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
    for (long a = from; a < to; a++)
        crc = crc32_step(crc, peek8(a));
    return crc32_end(crc);
}
