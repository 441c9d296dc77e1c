#include "matches.h"

#ifdef ZANDRIFT_DOS_COM
#include <dosfind.h>
#include <string.h>

static int wild(const char *s)
{
    for (; *s; s++)
        if (*s == '*' || *s == '?')
            return 1;
    return 0;
}

// The found name `found` after the folder part of the pattern.
static const char *in_folder(struct match_cursor *c, const char *found)
{
    unsigned long n = strlen(c->pattern), k = strlen(found);
    while (n > 0 && c->pattern[n - 1] != '\\' && c->pattern[n - 1] != '/'
           && c->pattern[n - 1] != ':')
        n--;
    if (n + k + 1 > MATCH_NAME_SIZE)
        return c->pattern;   // a path longer than DOS allows
    memcpy(c->name, c->pattern, n);
    memcpy(c->name + n, found, k + 1);
    return c->name;
}

const char *matches_next(struct match_cursor *c)
{
    char found[DOS_FOUND_SIZE];
    if (c->state == 2)
        return 0;
    if (c->state == 0 && !wild(c->pattern)) {
        c->state = 2;
        return c->pattern;
    }
    if (!dos_find(c->pattern, c->state == 0, found)) {
        int none = c->state == 0;
        c->state = 2;
        return none ? c->pattern : 0;   // no match: the name itself, unopenable
    }
    c->state = 1;
    return in_folder(c, found);
}
#else
const char *matches_next(struct match_cursor *c)
{
    if (c->state)
        return 0;
    c->state = 2;
    return c->pattern;
}
#endif

void matches_first(struct match_cursor *c, const char *pattern)
{
    c->pattern = pattern;
    c->state = 0;
}
