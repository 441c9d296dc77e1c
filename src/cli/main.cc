#include <stdio.h>

#include "driver.h"

#ifdef _WIN32
// The C run-time's start-up expands wildcards in the arguments, as a shell
// would: "zandrift *.p" arrives as the names of the files.
extern "C" {
int _dowildcard = -1;
}
#endif

int main(int argc, char **argv)
{
    return zandrift_main(argc, argv, stdout, stderr);
}
