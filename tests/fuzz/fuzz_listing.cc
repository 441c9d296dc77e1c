// libFuzzer target: the fuzzer's bytes as a .P file, listed in-process
// plain, verbose, and verbose with sections left out as the input's last
// byte chooses.  Every run must end with status 0 or 1; a crash, a
// sanitizer report, a hang or any other status is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "cli/run.h"

static const char *const SKIPS[8] = {
    "-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw",
};

static void list(FILE *in, FILE *null, int argc, const char **argv)
{
    rewind(in);
    int status = zandrift_main_on(in, argc, (char **)argv, null, null);
    if (status != 0 && status != 1)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FILE *null = fopen("/dev/null", "w");
    static const uint8_t nothing = 0;
    // An empty file and one zero byte make the same image.
    FILE *in = size ? fmemopen((void *)data, size, "rb")
                    : fmemopen((void *)&nothing, 1, "rb");
    if (!in)
        abort();

    const char *plain[] = {"zandrift", "fuzz.p", 0};
    list(in, null, 2, plain);
    const char *verbose[] = {"zandrift", "-v", "fuzz.p", 0};
    list(in, null, 3, verbose);

    const char *skips[12] = {"zandrift", "-v"};   // and 8 skips, the file, 0
    int argc = 2;
    unsigned choice = size ? data[size - 1] : 0;
    for (int i = 0; i < 8; i++)
        if (choice & (1u << i))
            skips[argc++] = SKIPS[i];
    skips[argc++] = "fuzz.p";
    skips[argc] = 0;
    list(in, null, argc, skips);

    fclose(in);
    return 0;
}
