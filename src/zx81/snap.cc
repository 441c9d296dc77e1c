#include "snap.h"

#include <string.h>

unsigned char snap[SNAP_SIZE];
unsigned snap_version;

void clear_snap(void)
{
    memset(snap, 0, sizeof snap);
    snap_version++;
}

void load_snap(FILE *in)
{
    fread(snap + (VERSN - SNAP_START), 1, LOAD_MAX, in);
    snap_version++;
}
