#include "matches.h"

#include <string.h>

#if defined(ZANDRIFT_DOS_COM) || defined(_WIN32)
static int wild(const char *s)
{
    for (; *s; s++)
        if (*s == '*' || *s == '?')
            return 1;
    return 0;
}

// Where the last part of the pattern begins: after its folder.
static unsigned long folder_length(const char *pattern)
{
    unsigned long n = strlen(pattern);
    while (n > 0 && pattern[n - 1] != '\\' && pattern[n - 1] != '/'
           && pattern[n - 1] != ':')
        n--;
    return n;
}
#endif

#ifdef ZANDRIFT_DOS_COM
#include <dosfind.h>

// The found name `found` after the folder part of the pattern.
static const char *in_folder(struct match_cursor *c, const char *found)
{
    unsigned long n = folder_length(c->pattern), k = strlen(found);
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

void matches_end(struct match_cursor *c)
{
    c->state = 2;   // DOS keeps nothing open between two calls
}
#elif defined(_WIN32)
#include <windows.h>

#include "../base/openfile.h"

#define MATCHING 1   // states past 0: a search open, nothing given yet
#define GIVEN 3      // a search open, a name given

static wchar_t wide_pattern[WIDE_NAME_SIZE];

// "." and "..", which the shell's * does not give either.
static int dots(const wchar_t *name)
{
    return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]));
}

// The found name after the folder part of the pattern, in UTF-8; 0 when
// it does not fit.
static const char *in_folder(struct match_cursor *c, const wchar_t *found)
{
    unsigned long n = folder_length(c->pattern);
    if (n >= MATCH_NAME_SIZE)
        return 0;
    memcpy(c->name, c->pattern, n);
    return utf8_name(found, c->name + n, (int)(MATCH_NAME_SIZE - n)) ? c->name : 0;
}

// The first search: 0 when the pattern is no pattern or matches nothing.
static int start(struct match_cursor *c, WIN32_FIND_DATAW *data)
{
    HANDLE h;
    if (!wild(c->pattern) || !wide_name(c->pattern, wide_pattern, WIDE_NAME_SIZE))
        return 0;
    h = FindFirstFileW(wide_pattern, data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    c->find = h;
    c->state = MATCHING;
    return 1;
}

const char *matches_next(struct match_cursor *c)
{
    WIN32_FIND_DATAW data;
    int have;   // `data` holds a found name
    if (c->state == 2)
        return 0;
    if (c->state == 0) {
        if (!start(c, &data)) {
            c->state = 2;
            return c->pattern;   // no match: the name itself, unopenable
        }
        have = 1;
    } else {
        have = FindNextFileW((HANDLE)c->find, &data);
    }
    for (;;) {
        const char *name;
        if (!have) {
            int none = c->state == MATCHING;
            matches_end(c);
            return none ? c->pattern : 0;
        }
        if (!dots(data.cFileName) && (name = in_folder(c, data.cFileName)) != 0) {
            c->state = GIVEN;
            return name;
        }
        have = FindNextFileW((HANDLE)c->find, &data);
    }
}

void matches_end(struct match_cursor *c)
{
    if (c->state == MATCHING || c->state == GIVEN)
        FindClose((HANDLE)c->find);
    c->state = 2;
}
#else
const char *matches_next(struct match_cursor *c)
{
    if (c->state)
        return 0;
    c->state = 2;
    return c->pattern;
}

void matches_end(struct match_cursor *c)
{
    c->state = 2;
}
#endif

void matches_first(struct match_cursor *c, const char *pattern)
{
    c->pattern = pattern;
    c->state = 0;
    c->find = 0;
}
