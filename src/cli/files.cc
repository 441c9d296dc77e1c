#include "files.h"

#include "../base/fail.h"
#include "../base/openfile.h"

static FILE *listing;   // the last -o file

FILE *open_listing(const char *name)
{
    FILE *f = open_file(name, "w");
    if (f) {
        close_listing();
        listing = f;
    }
    return f;
}

void close_listing(void)
{
    if (listing)
        fclose(listing);
    listing = 0;
}
