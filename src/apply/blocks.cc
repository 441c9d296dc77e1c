#include "blocks.h"

#include <string.h>

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../game/textlines.h"
#include "../zx81/basic.h"
#include "edits.h"

#define DROP 1   // plan: the game's RETURN line goes
#define ADD 2    // plan: a RETURN line is added
#define ITEMS_MOST 65536   // locations or messages a game can have: M$'s rows

static unsigned char plan[LAST_LINE + 1];
static unsigned char item_return[LAST_LINE + 1];   // bit(section) of its items
static unsigned char given[ITEMS_MOST / 8 + 1];    // items the document gives

int return_dropped(long number)
{
    return number >= 0 && number <= LAST_LINE && (plan[number] & DROP);
}

int return_added(long number)
{
    return number >= 0 && number <= LAST_LINE && (plan[number] & ADD);
}

// The bit of item_return for a section's items.
static int bit(int part)
{
    return part == PART_LOCATIONS ? 1 : 2;
}

int return_of_item(long number)
{
    if (number < 0 || number > LAST_LINE || !item_return[number])
        return -1;
    if ((item_return[number] & bit(PART_LOCATIONS)) && edits.present[PART_LOCATIONS])
        return PART_LOCATIONS;
    return item_return[number] & bit(PART_MESSAGES) ? PART_MESSAGES : PART_LOCATIONS;
}

static long base_of(int part)
{
    return part == PART_LOCATIONS ? (long)room_base : (long)msgs_base;
}

// The items of the section that the game has room for: a location for
// each row of M$, a message for each ten lines up to the locations.
static long room_of(int part)
{
    if (part == PART_MESSAGES)
        return (long)msgs_count;
    return edits.present[PART_CONNECTIONS] ? edits.count[PART_CONNECTIONS]
                                           : (long)room_count;
}

static int listed(int part, long n)
{
    return n <= 0x7FFF && (part == PART_LOCATIONS ? described((int)n) : has_message((int)n));
}

// The game's line k (0 to 8) of item n, or 0.
static long old_line(int part, long n, int k)
{
    long number = base_of(part) + ITEM_STEP * n + k;
    return number <= LAST_LINE ? find_basic((unsigned long)number) : 0;
}

// The number of the game's line of RETURN alone that ends item n, or -1
// when its last line holds more, or it has none.
static long old_end(int part, long n)
{
    long line = n <= 0x7FFF ? last_item_line(FIG(base_of(part)), (int)n) : 0;
    return line && return_only(line) ? peek16be(line) : -1;
}

// Whether the game's items of the section end with a line of RETURN alone
// (some may not: their text runs on, and --check says so).
static int ends_with_return(int part)
{
    return items_end_with_return(FIG(base_of(part)),
                                 part == PART_LOCATIONS ? room_count : msgs_count);
}

static void note_returns(int part)
{
    for (long n = 1; n <= (long)(part == PART_LOCATIONS ? room_count : msgs_count); n++)
        for (int k = 0; listed(part, n) && k < ITEM_LINES; k++) {
            long line = old_line(part, n, k);
            if (line && return_only(line))
                item_return[peek16be(line)] |= (unsigned char)bit(part);
        }
}

static const char *kind(int part)
{
    return part == PART_LOCATIONS ? "location" : "message";
}

// Whether the game's first line of item n is a RETURN alone, which the
// export leaves out as the listing does, and which the document's lines
// keep: the item is still found by it.
static int kept_first(int part, long n)
{
    long line = old_line(part, n, 0);
    return line && return_only(line);
}

// The lines of the block whose first piece is `first` (of `count`), each
// among item n's own lines, the first among them unless the game's own
// first line, a RETURN alone, stays.
static void check_lines(int part, long first, long count)
{
    const struct piece *p = edit_piece(part, first);
    long n = p->item, base = base_of(part) + ITEM_STEP * n, has_first = 0;
    for (long k = first; k < first + count; k++) {
        const struct piece *q = edit_piece(part, k);
        if (q->number < base || q->number >= base + ITEM_LINES)
            fail("%s: line %d is no line of %s %d, whose lines are %ld to %ld\n",
                 edit_place(part, q, "number"), (int)q->number, kind(part), (int)n,
                 base, base + ITEM_LINES - 1);
        has_first |= q->number == base;
    }
    if (!has_first && !kept_first(part, n))
        fail("%s: %s %d has no line %ld, its first: the listing and the export "
             "would leave it out\n", edit_listed_place(p, 0), kind(part), (int)n, base);
}

// The block whose first piece is `first`: an item the game has room for,
// given once.
static void check_item(int part, long first, long count)
{
    const struct piece *p = edit_piece(part, first);
    long n = p->item;
    if (n < 1 || n > room_of(part)) {
        if (part == PART_LOCATIONS)
            fail("%s: the game has no location %d: it has %ld, one for each row "
                 "of M$ (connections)\n", edit_listed_place(p, 0), (int)n, room_of(part));
        fail("%s: the game has no message %d: it has room for messages 1 to %ld, "
             "below line %ld\n", edit_listed_place(p, 0), (int)n, room_of(part),
             base_of(part) + ITEM_STEP * (room_of(part) + 1));
    }
    if (given[n / 8] >> (n % 8) & 1)
        fail("%s: %s %d is given twice\n", edit_listed_place(p, 0), kind(part), (int)n);
    given[n / 8] = (unsigned char)(given[n / 8] | 1 << (n % 8));
    if (count)
        check_lines(part, first, count);
}

// Where the block's last text line leaves the game's RETURN that ended
// item n: one that no text follows stays; otherwise it goes, and a RETURN
// is added after the last text line.  A new item gets one the same way.
static void plan_return(int part, long first, long count)
{
    const struct piece *p = edit_piece(part, first);
    long n = p->item, last = -1, end = old_end(part, n), kept = -1;
    long top = base_of(part) + ITEM_STEP * n + ITEM_LINES - 1;
    for (long k = first; k < first + count; k++)
        if (edit_piece(part, k)->number > last)
            last = edit_piece(part, k)->number;
    if (listed(part, n) && end < 0)
        return;   // its text ran on before the edit: left as it was
    for (long number = top; number > last && kept < 0; number--)
        if ((item_return[number] & bit(part)) && !edit_line(number))
            kept = number;
    if (kept >= 0)
        return;
    if (last >= top)
        fail("%s: line %ld is the last of %s %d's lines, and leaves none for the "
             "RETURN that ends every %s of this game\n", edit_listed_place(p, 0), last,
             kind(part), (int)n, kind(part));
    if (listed(part, n) && end < last && !edit_line(end))
        plan[end] |= DROP;
    plan[last + 1] |= ADD;
}

// Each block of the section: its pieces follow each other, one index.
static void check_section(int part)
{
    int returns = ends_with_return(part);
    long count = edits.count[part];
    memset(given, 0, sizeof given);
    for (long k = 0, first = 0; k <= count; k++) {
        if (k < count && edit_piece(part, k)->index == edit_piece(part, first)->index)
            continue;
        if (k > first) {
            check_item(part, first, k - first);
            if (returns)
                plan_return(part, first, k - first);
        }
        first = k;
    }
}

static void check_system(void)
{
    for (long k = 0; k < edits.count[PART_SYSTEM]; k++) {
        const struct piece *p = edit_piece(PART_SYSTEM, k);
        if (!below_blocks((unsigned long)p->number))
            fail("%s: line %d is not below the locations (line %d) and the messages "
                 "(line %d), where the system messages are\n",
                 edit_place(PART_SYSTEM, p, "number"), (int)p->number,
                 (int)room_base + ITEM_STEP, (int)msgs_base + ITEM_STEP);
    }
}

void check_blocks(void)
{
    memset(plan, 0, sizeof plan);
    memset(item_return, 0, sizeof item_return);
    note_returns(PART_LOCATIONS);
    note_returns(PART_MESSAGES);
    if (edits.present[PART_LOCATIONS])
        check_section(PART_LOCATIONS);
    if (edits.present[PART_MESSAGES])
        check_section(PART_MESSAGES);
    check_system();
}
