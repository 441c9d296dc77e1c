#include "tail.h"

static int white(int c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

int split_tail(char *tail, char *name, char **argv)
{
    int argc = 0;
    argv[argc++] = name;
    while (argc <= TAIL_ARGS) {
        while (white(*tail))
            tail++;
        if (!*tail)
            break;
        argv[argc++] = tail;
        while (*tail && !white(*tail))
            tail++;
        if (*tail)
            *tail++ = 0;
    }
    argv[argc] = 0;
    return argc;
}
