#include "walk.h"

#if FOLDERS
#include <errno.h>
#include <string.h>

// A folder being walked: its names, sorted, in `entries`.
struct level {
    unsigned first, end, next;   // its names' places in `entries`
    unsigned long names_at;      // where its names begin in `names`
    unsigned long path_length;   // its path's bytes
};

static char names[WALK_NAMES_SIZE];
static unsigned long names_used;
static unsigned long entries[WALK_NAMES];   // where each name begins in `names`
static unsigned entries_used;
static struct level levels[WALK_DEPTH];
static int depth;
static char path[WALK_PATH_SIZE];
static unsigned long path_length;

// Byte order of the names at a and b.
static int before(unsigned long a, unsigned long b)
{
    const unsigned char *p = (const unsigned char *)names + a;
    const unsigned char *q = (const unsigned char *)names + b;
    while (*p && *p == *q)
        p++, q++;
    return *p < *q;
}

// Moves entry i of the heap e[0..n) down to its place.
static void sift(unsigned long *e, unsigned i, unsigned n)
{
    for (;;) {
        unsigned child = 2 * i + 1, top = i;
        if (child < n && before(e[top], e[child]))
            top = child;
        if (child + 1 < n && before(e[top], e[child + 1]))
            top = child + 1;
        if (top == i)
            return;
        unsigned long t = e[i];
        e[i] = e[top];
        e[top] = t;
        i = top;
    }
}

// Sorts e[0..n) by heapsort: no recursion, no memory, n log n at worst.
static void sort_names(unsigned long *e, unsigned n)
{
    for (unsigned i = n / 2; i-- > 0;)
        sift(e, i, n);
    for (unsigned k = n; k-- > 1;) {
        unsigned long t = e[0];
        e[0] = e[k];
        e[k] = t;
        sift(e, 0, k);
    }
}

// Keeps one name of the folder; 0 when the walk has no room for it.
static int keep(const char *name)
{
    unsigned long n = strlen(name) + 1;
    if (entries_used == WALK_NAMES || n > WALK_NAMES_SIZE - names_used)
        return 0;
    entries[entries_used++] = names_used;
    memcpy(names + names_used, name, n);
    names_used += n;
    return 1;
}

static const char *open_failed(int err)
{
    return strerror(err ? err : EIO);
}

// Reads the names of the folder at `path` as a new level; the reason when
// it cannot, or 0.
static const char *enter(void)
{
    struct folder f;
    struct level *l = &levels[depth];
    const char *name;
    int fits = 1;
    if (depth == WALK_DEPTH)
        return "folders nested too deep to walk";
    if (!folder_open(&f, path))
        return open_failed(errno);
    l->first = entries_used;
    l->names_at = names_used;
    while (fits && (name = folder_next(&f)) != 0)
        fits = keep(name);
    folder_close(&f);
    if (!fits) {
        entries_used = l->first;
        names_used = l->names_at;
        return "more names than a walk holds: not walked";
    }
    l->end = entries_used;
    l->next = l->first;
    l->path_length = path_length;
    sort_names(entries + l->first, l->end - l->first);
    depth++;
    return 0;
}

// Puts `name` after the folder's path; 0 when the path would not fit.
static int join(const char *name)
{
    unsigned long n = strlen(name);
    int sep = path_length > 0 && path[path_length - 1] != '/'
              && path[path_length - 1] != PATH_SEPARATOR;
    if (path_length + (unsigned long)sep + n + 1 > WALK_PATH_SIZE)
        return 0;
    if (sep)
        path[path_length++] = PATH_SEPARATOR;
    memcpy(path + path_length, name, n + 1);
    path_length += n;
    return 1;
}

static int failed(struct walk_step *s, const char *why)
{
    s->what = STEP_FAILED;
    s->kind = PATH_MISSING;
    s->why = why;
    return 1;
}

static int leave_to_first;   // 1: the walk's first step is to enter its folder

int walk_begin(const char *folder)
{
    depth = 0;
    entries_used = 0;
    names_used = 0;
    path_length = 0;
    leave_to_first = join(folder);
    return leave_to_first;
}

int walk_next(struct walk_step *s)
{
    s->path = path;
    if (leave_to_first) {
        const char *why;
        leave_to_first = 0;
        if ((why = enter()) != 0)
            return failed(s, why);
    }
    while (depth > 0) {
        struct level *l = &levels[depth - 1];
        path_length = l->path_length;
        path[path_length] = 0;
        if (l->next == l->end) {
            entries_used = l->first;
            names_used = l->names_at;
            depth--;
            continue;
        }
        if (!join(names + entries[l->next++]))
            return failed(s, "holds a name whose path is too long to walk");
        s->kind = path_kind(path, 0);
        if (s->kind == PATH_FOLDER) {
            const char *why = enter();
            if (why)
                return failed(s, why);
            continue;
        }
        if (s->kind == PATH_MISSING)
            return failed(s, open_failed(errno));
        s->what = s->kind == PATH_FILE ? STEP_FILE : STEP_SKIPPED;
        return 1;
    }
    return 0;
}
#endif
