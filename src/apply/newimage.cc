#include "newimage.h"

#include "../base/fail.h"
#include "../zx81/sysvars.h"

#define MAX_REGIONS 65536     // lines, entries and the areas between them

unsigned char new_image[LOAD_MAX];
unsigned long new_size;
static int dry;   // a layout that only checks: nothing is written

// Old bytes and their new place: the same bytes (`same`), or what
// replaces them, which begins at `at`.
static struct span {
    int32_t from, to, at;   // addresses, up to just past 65535
    int32_t same;
} regions[MAX_REGIONS];
static long region_count;
static long file_end;   // just past the old file's last byte

static const long pointers[] = {
    SYS_D_FILE, SYS_DF_CC, SYS_VARS, SYS_DEST, SYS_E_LINE, SYS_CH_ADD,
    SYS_X_PTR, SYS_STKBOT, SYS_STKEND, SYS_NXTLIN,
};

void new_begin(long end)
{
    file_end = end;
    new_size = 0;
    region_count = 0;
    dry = 0;
}

void new_dry(int on)
{
    dry = on;
}

long old_file_end(void)
{
    return file_end;
}

int new_checking(void)
{
    return dry;
}

long new_here(void)
{
    return VERSN + (long)new_size;
}

void new_byte(int b)
{
    if (dry)
        return;
    if (new_size == LOAD_MAX)
        fail("The new game does not fit the ZX81's memory: it runs past "
             "address 65535\n");
    new_image[new_size++] = (unsigned char)b;
}

void new_word(unsigned v)
{
    new_byte((int)(v & 255));
    new_byte((int)(v >> 8 & 255));
}

void new_codes(const unsigned char *codes, unsigned long n)
{
    for (unsigned long i = 0; i < n; i++)
        new_byte(codes[i]);
}

static void add_span(long from, long to, int same)
{
    if (dry)
        return;
    if (region_count == MAX_REGIONS)
        fail("The new game has more lines and variables than a ZX81 holds\n");
    regions[region_count].from = (int32_t)from;
    regions[region_count].to = (int32_t)to;
    regions[region_count].at = (int32_t)new_here();
    regions[region_count].same = same;
    region_count++;
}

void new_copy(long from, long to)
{
    if (dry)
        return;
    add_span(from, to, 1);
    for (long a = from; a < to; a++)
        new_byte(peek8(a));
}

void new_keep(long from, long to)
{
    if (to > file_end)
        to = file_end;
    if (from < to)
        new_copy(from, to);
}

void new_replaces(long from, long to)
{
    add_span(from, to, 0);
}

long new_address(long a)
{
    long lo = 0, hi = region_count - 1;
    const struct span *r;
    if (region_count == 0 || a < regions[0].from)
        return a;
    while (lo < hi) {   // the last region that begins at or before a
        long mid = lo + (hi - lo + 1) / 2;
        if (regions[mid].from <= a)
            lo = mid;
        else
            hi = mid - 1;
    }
    r = &regions[lo];
    if (a >= r->to)   // past the old image's last byte: as far past the new
        return new_here() + (a - r->to);
    if (!r->same) {   // in what was laid out anew: as far in, within it
        long length = (lo + 1 < region_count ? regions[lo + 1].at : new_here()) - r->at;
        long in = a - r->from;
        return r->at + (in < length ? in : length);
    }
    return r->at + (a - r->from);
}

void new_system_variables(void)
{
    for (unsigned k = 0; k < sizeof pointers / sizeof pointers[0]; k++) {
        long old = peek16(pointers[k]);
        long moved;
        if (old < PROG_START)
            continue;   // below the program: it points at nothing that moves
        moved = new_address(old);
        if (moved > 0xFFFF)
            fail("The new game does not fit the ZX81's memory: its system "
                 "variables would point past address 65535\n");
        new_image[pointers[k] - VERSN] = (unsigned char)(moved & 255);
        new_image[pointers[k] - VERSN + 1] = (unsigned char)(moved >> 8);
    }
}

// What a game saved at `end` (its STKEND) needs of a ZX81's memory to run:
// up to there, the display file's growth to its full size and the room
// that running takes.
static long need_of(long end)
{
    long display = peek16(SYS_VARS) - peek16(SYS_D_FILE);
    return end + (display < FULL_DISPLAY ? FULL_DISPLAY - display : 0) + RUNNING_ROOM;
}

void new_must_fit(void)
{
    long old_need = need_of(peek16(SYS_STKEND));
    long need = need_of(new_address(peek16(SYS_STKEND)));
    long over = need - (old_need <= SIXTEEN_K_TOP ? SIXTEEN_K_TOP : old_need);
    if (over > 0 && old_need <= SIXTEEN_K_TOP)
        fail("The new game needs %ld %s more than a 16K ZX81 has (with its display "
             "file at its full %d bytes, and %d bytes to run in)\n", over,
             over == 1 ? "byte" : "bytes", FULL_DISPLAY, RUNNING_ROOM);
    if (over > 0)
        fail("The new game needs %ld %s more than the old one, which needs more "
             "than a 16K ZX81 has already\n", over, over == 1 ? "byte" : "bytes");
}
