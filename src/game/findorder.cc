#include "findorder.h"

#ifdef ZANDRIFT_DOS
#define HELD 6      // findings held at once; a walk hands out this many
#else
#define HELD 1024
#endif

// The walk's findings past the last handed out: the HELD first by address,
// a heap with the last of them on top while the walk goes on, then sorted.
static struct finding held[HELD];
static int count, given, more;
static int holding;               // 0: the walk lets every finding go
static int section;               // the section the walk is in
static address32 last_found;      // the address of the walk's last finding
static unsigned long seq;         // the findings of its section there before it
static struct finding last;       // the last finding handed out
static int any_given;

// Whether finding x comes before y: by address, then by the order of the
// walk.
static int before(const struct finding *x, const struct finding *y)
{
    if (x->address != y->address)
        return x->address < y->address;
    if (x->section != y->section)
        return x->section < y->section;
    return x->seq < y->seq;
}

static void swap(int i, int j)
{
    struct finding t = held[i];
    held[i] = held[j];
    held[j] = t;
}

// The heap's order: each finding after its children.
static void sift_down(int i, int n)
{
    for (;;) {
        int top = i, l = 2 * i + 1, r = l + 1;
        if (l < n && before(&held[top], &held[l]))
            top = l;
        if (r < n && before(&held[top], &held[r]))
            top = r;
        if (top == i)
            return;
        swap(i, top);
        i = top;
    }
}

static void sift_up(int i)
{
    while (i > 0 && before(&held[(i - 1) / 2], &held[i])) {
        swap(i, (i - 1) / 2);
        i = (i - 1) / 2;
    }
}

void order_start(void)
{
    any_given = 0;
}

static void begin_section(int n)
{
    section = n;
    last_found = 0;
    seq = 0;
}

void order_walk(int hold)
{
    count = given = more = 0;
    holding = hold;
    begin_section(0);
}

void order_section(void)
{
    begin_section(section + 1);
}

void order_offer(struct finding *f)
{
    seq = f->address == last_found ? seq + 1 : 0;   // the same item, or row
    last_found = f->address;
    f->section = section;
    f->seq = seq;
    if (!holding || (any_given && !before(&last, f)))
        return;
    if (count < HELD) {
        held[count] = *f;
        sift_up(count++);
        return;
    }
    more = 1;
    if (before(f, &held[0])) {
        held[0] = *f;
        sift_down(0, count);
    }
}

int order_past(address32 address)
{
    if (count < HELD || address <= held[0].address)
        return 0;
    more = 1;   // what is left waits for the next walk
    return 1;
}

void order_sort(void)
{
    for (int n = count - 1; n > 0; n--) {
        swap(0, n);
        sift_down(0, n);
    }
}

const struct finding *order_next(void)
{
    if (given == count)
        return 0;
    last = held[given];
    any_given = 1;
    return &held[given++];
}

const struct finding *order_last(void)
{
    return any_given ? &last : 0;
}

int order_more(void)
{
    return more;
}
