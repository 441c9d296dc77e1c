#include "snap.h"

#include <string.h>

unsigned char snap[SNAP_SIZE];

void clear_snap(void)
{
    memset(snap, 0, sizeof snap);
}

void load_snap(FILE *in)
{
    fread(snap + (VERSN - SNAP_START), 1, LOAD_MAX, in);
}

int peek8(long address)
{
    if (address < SNAP_START || address > SNAP_END)
        return 0;
    return snap[address - SNAP_START];
}

int peek16(long address)
{
    return peek8(address) + 256 * peek8(address + 1);
}

int peek16be(long address)
{
    return 256 * peek8(address) + peek8(address + 1);
}
