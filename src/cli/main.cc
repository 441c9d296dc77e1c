#include <stdio.h>

#include "driver.h"

int main(int argc, char **argv)
{
    return zandrift_main(argc, argv, stdout, stderr);
}
