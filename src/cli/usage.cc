#include "usage.h"

#include "../base/fail.h"

void syntax(const char *name)
{
    fprintf(errfile,
            "Syntax: %s {options} filename\n"
            "\n"
            "Options:\n"
            "    -o filename: Output to specified file\n"
            "    -sc: Skip Conditions\n"
            "    -sl: Skip Location descriptions\n"
            "    -sm: Skip Messages\n"
            "    -sn: Skip coNNections\n"
            "    -so: Skip Objects\n"
            "    -ss: Skip System messages\n"
            "    -sv: Skip Vocabulary\n"
            "    -sw: Skip object Word associations\n"
            "    -v:  Verbose output\n",
            name);
}
