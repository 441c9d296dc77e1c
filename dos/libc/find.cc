// Files by a pattern: int 21h functions 4Eh and 4Fh, with the disk
// transfer area where DOS leaves what it found.
#include <dosfind.h>

#include "dos.h"

#define NAME_AT 0x1E   // the found name's place in the area
#define DTA_SIZE 43    // what DOS keeps there between two calls

static char dta[DTA_SIZE];

int dos_find(const char *pattern, int first, char *found)
{
    struct dos_regs r = { 0x1A00, 0, 0, NEAR(dta), 0, 0 };   // set the area
    int21(&r);
    if (first)
        r = { 0x4E00, 0, 0, NEAR(pattern), 0, 0 };   // normal files only
    else
        r = { 0x4F00, 0, 0, 0, 0, 0 };
    if (int21(&r))
        return 0;
    for (int i = 0; i < DOS_FOUND_SIZE; i++) {
        found[i] = dta[NAME_AT + i];
        if (!found[i])
            return 1;
    }
    found[DOS_FOUND_SIZE - 1] = 0;
    return 1;
}
