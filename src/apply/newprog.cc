#include "newprog.h"

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../game/textlines.h"
#include "../game/words.h"
#include "../zx81/basic.h"
#include "../zx81/sysvars.h"
#include "blocks.h"
#include "edits.h"
#include "newimage.h"
#include "newtexts.h"

#define REM_HEAD (LINE_HEAD + 1)   // a REM line's head and its REM token
#define ENTRY_SIZE 5               // a packed word's four codes and number
#define MAX_GROUP 255              // entries per REM line: the group byte

static unsigned char codes[CODES_MAX];
static unsigned char text_line[LAST_LINE + 1];   // an old text line: its part + 1
// The old system message lines of each number, and those laid out so far.
static unsigned short system_lines[LAST_LINE + 1], system_met[LAST_LINE + 1];
static long system_end;   // where the walk over the system messages stops
static long block;        // the packed vocabulary's first line, or 0

// The text section an old line is in, or -1: a line the export showed as
// a location's, a message's or a system message's text.
static int part_of(long line)
{
    long n = peek16be(line);
    unsigned long i, k;
    // The system messages are the lines their walk meets, whatever their
    // numbers; a location's or message's line is found by its number.
    if (line < system_end && peek8(line + LINE_HEAD) == TK_PRINT)
        return PART_SYSTEM;
    if (find_basic((unsigned long)n) != line || return_only(line))
        return -1;   // not the line the export found by its number
    i = (unsigned long)(n - ROOM_BASE) / ITEM_STEP;
    k = (unsigned long)(n - ROOM_BASE) % ITEM_STEP;
    if (n >= ROOM_BASE && k < ITEM_LINES && described((int)i))
        return PART_LOCATIONS;
    i = (unsigned long)(n - (long)msgs_base) / ITEM_STEP;
    k = (unsigned long)(n - (long)msgs_base) % ITEM_STEP;
    if (n >= (long)msgs_base && k < ITEM_LINES && has_message((int)i))
        return PART_MESSAGES;
    return -1;
}

// The next whole line before D_FILE, as the listing walks the lines; 0 at
// D_FILE, at a number above 9999, or where a line would run past D_FILE.
static long next_line(struct chain_cursor *c, long d_file)
{
    long a = c->at;
    if (a + LINE_HEAD > d_file || line_end(a) > d_file)
        return 0;
    return chain_next(c);
}

// Where the system messages' walk stops, and the packed vocabulary's first
// line; which numbers the old text lines have.
static void survey_lines(long d_file)
{
    struct chain_cursor s;
    long line, voc = packed_words() ? (long)voc_base : -1;
    chain_first(&s);
    do   // as far as the system messages' walk goes: to the line that ends it
        system_end = s.at;
    while ((line = chain_next(&s)) != 0 && below_blocks((unsigned long)peek16be(line)));
    block = 0;
    for (long n = 0; n <= LAST_LINE; n++) {
        long old = find_basic((unsigned long)n);
        text_line[n] = (unsigned char)(old ? part_of(old) + 1 : 0);
        system_lines[n] = system_met[n] = 0;
    }
    chain_first(&s);   // a system message may share its number with other lines
    while ((line = chain_next(&s)) != 0 && line < system_end)
        if (part_of(line) == PART_SYSTEM && peek16be(line) <= LAST_LINE) {
            text_line[peek16be(line)] = PART_SYSTEM + 1;
            system_lines[peek16be(line)]++;
        }
    chain_first(&s);
    while ((line = next_line(&s, d_file)) != 0)
        if (!block && voc >= line && voc < s.at)
            block = line;
}

// The document may give a number to as many system messages as the game
// has lines of it, and to one new line.
static void check_repeats(void)
{
    for (long n = 0; n <= LAST_LINE; n++) {
        long given = 0, lines = text_line[n] == PART_SYSTEM + 1 ? system_lines[n] : 1;
        for (const struct piece *p = edit_line(n); p; p = edit_line_again(p))
            given++;
        if (given > lines)
            fail("The document gives line %d %ld times, and the game has %ld "
                 "lines of that number\n", (int)n, given, lines);
    }
}

// A line the document gives for an old text line past the lines laid out
// one by one (after damage): it must be the old line, copied with the rest.
static void check_beyond(long from)
{
    for (long n = 0; n <= LAST_LINE; n++) {
        const struct piece *p = edit_line(n);
        long old = find_basic((unsigned long)n);
        if (p && text_line[n] && old >= from && !same_line(p, old))
            fail("Line %d lies past damage in the program: it cannot be "
                 "changed\n", (int)n);
    }
}

static void new_line(long number, const unsigned char *body, unsigned long n)
{
    if (n + 1 > 0xFFFF)
        fail("Line %d would be longer than a ZX81 line can be\n", (int)number);
    new_byte((int)(number >> 8));
    new_byte((int)(number & 255));
    new_word((unsigned)(n + 1));
    new_codes(body, n);
    new_byte(NEWLINE);
}

// A line the document gives, in place of the old line at `old` (0 for
// none): the old bytes when its text is the old line's.
static void given_line(const struct piece *p, long old)
{
    if (old && same_line(p, old)) {
        new_copy(old, line_end(old));
        return;
    }
    if (old)
        new_replaces(old, line_end(old));
    new_line(p->number, codes, body_codes(p->part, p, codes));
    note_graphics_line(p, old && !return_only(old) ? old : 0);
}

// A line that holds RETURN alone, numbered `number`: it ends an item.
static void return_line(long number)
{
    static const unsigned char body[] = { TK_RETURN };
    new_line(number, body, sizeof body);
}

// The document's new lines numbered below `before`, in order, and the
// RETURN lines added to end items; the lines in place of the game's lines
// come with those.
static void new_lines_below(long before, long *next)
{
    for (; *next < before && *next <= LAST_LINE; (*next)++) {
        const struct piece *p = edit_line(*next);
        int old = text_line[*next] || return_of_item(*next) >= 0;
        if (p && !old)
            given_line(p, 0);
        else if (return_added(*next) && !find_basic((unsigned long)*next))
            return_line(*next);
    }
}

// A whole number's literal in an old line, at `five` (its five bytes),
// written anew with `value` in as many digits: the listing reads it at that
// offset, so it may not move.
static void literal(long line, long five, long value, const char *what)
{
    long start = five - 1, end = line_end(line);
    int digits = 0;
    unsigned char number[5];
    while (start - 1 > line + LINE_HEAD && peek8(start - 1) >= CH_ZERO
           && peek8(start - 1) <= CH_NINE)
        start--;
    digits = (int)(five - 1 - start);
    long v = value;
    for (int k = 0; k < digits; k++, v /= 10)
        codes[digits - 1 - k] = (unsigned char)(CH_ZERO + v % 10);
    if (value < 0 || v != 0 || peek8(five - 1) != NUMBER_MARK)
        fail("The %s %d does not fit line %d, which holds %d %s for it\n", what,
             (int)value, (int)peek16be(line), digits, digits == 1 ? "digit" : "digits");
    new_replaces(line, end);
    for (long a = line; a < start; a++)
        new_byte(peek8(a));
    new_codes(codes, (unsigned long)digits);
    new_byte(NUMBER_MARK);
    whole_five(value, number);
    new_codes(number, NUMBER_SIZE);
    for (long a = five + NUMBER_SIZE; a < end; a++)
        new_byte(peek8(a));
}

// An old line the document does not show: unchanged, but for the figure
// it holds when the document changes it.
static void own_line(long line)
{
    long n = peek16be(line);
    if (n == CARRY_LINE && edits.has_carry && edits.carry != figure_signed(carry)
        && find_basic(CARRY_LINE) == line) {
        literal(line, line + CARRY_OFFSET, edits.carry, "carrying capacity");
        return;
    }
    new_copy(line, line_end(line));
}

static void old_line(long line, long *next)
{
    long n = peek16be(line);
    int part = part_of(line);
    const struct piece *p = edit_line(n);
    if (part == PART_SYSTEM)   // the system message lines of one number, in order
        for (unsigned k = system_met[n]++; p && k > 0; k--)
            p = edit_line_again(p);
    new_lines_below(n, next);
    if (part < 0 && find_basic((unsigned long)n) == line && return_of_item(n) >= 0
        && edits.present[return_of_item(n)])
        part = return_of_item(n);   // an item's RETURN: a text may take its place
    if (part >= 0 && edits.present[part]) {
        if (p)
            given_line(p, line);
        else if (part == return_of_item(n) && !return_dropped(n))
            own_line(line);
        else
            new_replaces(line, line_end(line));   // removed
        if (return_added(n) && !p)
            return_line(n);
        return;
    }
    if (p && part < 0 && !text_line[n] && find_basic((unsigned long)n) == line)
        fail("Line %d is the game's own, not a text: the document may not "
             "give it\n", (int)n);
    own_line(line);
}

// Whether the vocabulary the document gives is the old packed block's.
static int same_block(void)
{
    struct word_cursor c;
    struct word w;
    long k = 0;
    if (!edits.present[PART_VOCABULARY])
        return 1;
    words_first(&c);
    for (; words_next(&c, &w); k++) {
        const struct piece *p;
        if (k >= edits.count[PART_VOCABULARY])
            return 0;
        p = edit_piece(PART_VOCABULARY, k);
        if (p->number != w.number || !same_row(p, w.address, WORD_CODES))
            return 0;
    }
    return k == edits.count[PART_VOCABULARY];
}

// The most entries a REM line of the new block holds: all its lines full,
// for the walk leaves a line's NEWLINE and the next head between groups.
static int group_for(long entries, int old_group)
{
    int g = old_group > 0 && entries % old_group == 0 ? old_group : MAX_GROUP;
    while (g > 1 && entries % g != 0)
        g--;
    return g;
}

// One entry of the new block: its four codes (the word, padded with
// spaces) and its number; the old block's entry at its place is `old`, or 0.
static void entry(const struct piece *p, const struct word *old)
{
    unsigned long n = row_codes(PART_VOCABULARY, p, codes);
    if (!old || !same_text(p, old->text))
        note_graphics_text(p, old ? old->text : 0);
    if (n > WORD_CODES || p->number < 0 || p->number > 255)
        fail("%s: a packed word has four characters and a number from 0 to 255\n",
             edit_place(PART_VOCABULARY, p, "word"));
    for (unsigned long i = n; i < WORD_CODES; i++)
        codes[i] = CH_SPACE;
    new_codes(codes, WORD_CODES);
    new_byte((int)p->number);
}

// The packed block made anew, in REM lines numbered as the old ones were
// and on; its size and group size go into the first line.
static void new_block(long d_file)
{
    long entries = edits.count[PART_VOCABULARY], k = 0;
    int group = group_for(entries, peek8(VOC_GROUP_BYTE));
    long number = peek16be(block), first = new_here();
    struct word_cursor c;
    struct word w;
    int more = 1;
    words_first(&c);
    new_replaces(block, d_file);
    while (k < entries) {
        if (number > LAST_LINE)
            fail("The vocabulary needs more REM lines than fit below line 9999\n");
        new_byte((int)(number >> 8));
        new_byte((int)(number & 255));
        new_word((unsigned)(1 + ENTRY_SIZE * group + 1));
        new_byte(TK_REM);
        for (int e = 0; e < group; e++) {
            more = more && words_next(&c, &w);
            entry(edit_piece(PART_VOCABULARY, k++), more ? &w : 0);
        }
        new_byte(NEWLINE);
        number++;
    }
    new_image[VOC_GROUP_BYTE - VERSN] = (unsigned char)group;
    unsigned size = (unsigned)(new_here() - first - (entries ? REM_HEAD : 0));
    new_image[VOC_SIZE_WORD - VERSN] = (unsigned char)(size & 255);
    new_image[VOC_SIZE_WORD - VERSN + 1] = (unsigned char)(size >> 8);
}

void new_program(void)
{
    struct chain_cursor c;
    long line, next = 0, d_file = peek16(SYS_D_FILE);
    long end = d_file;
    survey_lines(d_file);
    check_repeats();
    if (block)
        end = block;   // the packed vocabulary stays last
    chain_first(&c);
    while ((line = next_line(&c, d_file)) != 0 && line < end)
        old_line(line, &next);
    if (line)
        c.at = line;   // the packed block's first line
    if (c.at < end) {
        check_beyond(c.at);
        new_copy(c.at, end);   // what follows a damaged line, as it was
    }
    new_lines_below(LAST_LINE + 1, &next);
    if (block && !same_block())
        new_block(d_file);
    else if (block)
        new_copy(block, d_file);
}
