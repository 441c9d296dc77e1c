// The libFuzzer entry of one target, chosen when it is built: FUZZ_TARGET
// names the routine (fz::listing_target, fz::export_target, ...).  A
// finding is printed and aborts, which libFuzzer reports with the input.
#include <stdio.h>
#include <stdlib.h>

#include "fuzz_support.h"

void fz::finding(const char *what)
{
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_TARGET(data, size);
    return 0;
}
