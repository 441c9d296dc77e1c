#include "files.h"

#include <string.h>

#include "../base/fail.h"

static FILE *listing;   // the last -o file

FILE *open_listing(const char *name)
{
    FILE *f = fopen(name, "w");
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

void report_file_error(const char *name, int err)
{
    fprintf(errfile, "%s: %s\n", name, strerror(err));
}
