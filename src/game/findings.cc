#include "findings.h"

#include <string.h>

#include "../base/fail.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "codes.h"
#include "exits.h"
#include "field.h"
#include "objects.h"
#include "table.h"
#include "textlines.h"
#include "txtbuf.h"

#ifdef ZANDRIFT_DOS
#define HELD 16     // findings held at once; a walk hands out this many
#else
#define HELD 1024
#endif
#define BITS(n) (((n) + 7) / 8)

static unsigned char reached[BITS(CHECK_ROOMS + 1)];         // by exit or GOTO
static unsigned char used[BITS(WORD_MAX - WORD_MIN + 1)];    // word numbers
static int noting;   // the first walk: noting what is reached and used

// The walk's findings past the last handed out: the HELD first by address,
// a heap with the last of them on top while the walk goes on, then in order.
static struct finding held[HELD];
static int count, given, more;
static int section;               // the section the walk is in
static address32 last_found;      // the address of the last finding made
static unsigned long seq;         // findings made there before it
static struct finding after;      // the last finding handed out
static int after_any;

static void strncpy_text(char *to, const char *from)
{
    int i = 0;
    for (; i < WORD_TEXT_SIZE - 1 && from[i]; i++)
        to[i] = from[i];
    to[i] = 0;
}

static void mark(unsigned char *bits, long n)
{
    bits[n / 8] = (unsigned char)(bits[n / 8] | 1 << (n % 8));
}

static int marked(const unsigned char *bits, long n)
{
    return bits[n / 8] >> (n % 8) & 1;
}

static void reach(int room)
{
    if (noting && room >= 1 && room <= CHECK_ROOMS)
        mark(reached, room);
}

static void use(int word)
{
    if (noting && word >= WORD_MIN && word <= WORD_MAX)
        mark(used, word - WORD_MIN);
}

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

// Whether the finding f comes after the last one handed out.
static int after_last(const struct finding *f)
{
    return !after_any || before(&after, f);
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

// A finding of the walk: held when it is one of the HELD first after the
// last handed out.  The walk that notes what is reached finds nothing.
static void report(const struct finding *f)
{
    if (noting)
        return;
    if (!after_last(f))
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

// A finding at `address`, with its values.
static struct finding *found(int kind, address32 address, int a, int b, int c)
{
    static struct finding f;
    memset(&f, 0, sizeof f);
    seq = address == last_found ? seq + 1 : 0;   // the same item, or row
    last_found = address;
    f.address = address;
    f.section = section;
    f.seq = seq;
    f.kind = kind;
    f.a = a;
    f.b = b;
    f.c = c;
    return &f;
}

// A finding about an item of a row, with the value `v` it is about.
static void item_found(int kind, const struct row *row, const struct item *it,
                       int v)
{
    struct finding *f = found(kind, it->address, v, 0, 0);
    f->table = row->table;
    f->list = row->list;
    f->letter = it->letter;
    f->n = it->n;
    report(f);
}

static void word_column(const struct row *row, int n, int pos)
{
    if (n == 0)
        return;   // no word
    use(n);
    if (!find_word(n)) {
        struct finding *f = found(FIND_TABLE_WORD,
                                  code_address(row->address, txtbuf, pos), n, 0, 0);
        f->table = row->table;
        report(f);
    }
}

static void operand(const struct row *row, const struct item *it, int names,
                    int v)
{
    if (names == NAMES_OBJECT && (v < 1 || (unsigned long)v > obj_count))
        item_found(FIND_OBJECT, row, it, v);
    else if (names == NAMES_LOCATION && !described(v))
        item_found(FIND_LOCATION, row, it, v);
    else if (names == NAMES_MESSAGE && !has_message(v))
        item_found(FIND_MESSAGE, row, it, v);
}

// An item cut off by the row's end is that alone: its operands are not all
// there.
static void check_item(const struct row *row, const struct item *it)
{
    const struct code *c = it->code;
    if (row->cut) {
        item_found(FIND_CUT, row, it, 0);
        return;
    }
    if (!c || !c->keyword)
        item_found(FIND_UNKNOWN, row, it, 0);
    for (int k = 0; c && k < c->shown; k++)
        operand(row, it, c->names[k], k ? it->m : it->n);
    if (c && c->keyword && c->letter == 'K' && row->list == ACTIONS)
        reach(it->n);   // GOTO
}

// Whether the walk of a section can stop: every finding still to come lies
// past the last it can hold, its addresses only growing from here on.
static int past_held(address32 address)
{
    if (count < HELD || address <= held[0].address)
        return 0;
    more = 1;   // what is left waits for the next walk
    return 1;
}

// Where a walk after the last finding handed out begins in an array whose
// rows (or elements) lie at growing addresses: the row that holds that
// finding.  `rows` rows; `dims` 2 or 3 for a character array (3: by its
// first subscript), 1 for Q.
static unsigned long first_row(int letter, int dims, unsigned long rows)
{
    unsigned long lo = 1, hi = rows;
    char text[DECODE_SIZE];
    while (after_any && lo < hi) {
        unsigned long mid = lo + (hi - lo + 1) / 2;
        address32 a;
        long element;
        if (dims == 1) {
            get_float1(letter, (int)mid, &element);
            a = (address32)element;
        } else if (dims == 2) {
            get_string2n(letter, (int)mid, 0, text, &a);
        } else {
            get_string3(letter, (int)mid, 1, text, &a);
        }
        if (a <= after.address)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

static void table(int letter)
{
    struct table_cursor t;
    struct row row;
    struct item it;
    table_head(letter);
    table_first(&t, letter);
    t.r = (unsigned)(first_row(letter, 2, t.rows) - 1);
    while (table_next(&t, &row) && !past_held(row.address)) {
        if (letter == WORDS_TABLE) {
            word_column(&row, row.word1, 0);
            word_column(&row, row.word2, WORD_WIDTH);
        }
        while (items_next(&row, &it))
            check_item(&row, &it);
        if (items_actions(&row))
            while (items_next(&row, &it))
                check_item(&row, &it);
    }
}

static void connections(void)
{
    unsigned long from = room_count ? first_row('M', exit_rows() ? 2 : 3, room_count) : 1;
    for (unsigned long i = from; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        exits_first(&c, (int)i);
        if (past_held(c.address))
            return;
        while (exits_next(&c, &e)) {
            use(e.word);
            reach(e.to);
            if (!find_word(e.word))
                report(found(FIND_EXIT_WORD, e.address, (int)i, e.word, 0));
            if (!described(e.to))
                report(found(FIND_EXIT_TO, e.address, (int)i, e.word, e.to));
        }
    }
}

static void start_positions(void)
{
    struct obj_cursor c;
    struct position p;
    objects_first(&c);
    if (c.count)
        c.i = first_row('Q', 1, c.count) - 1;
    while (positions_next(&c, &p) && !past_held((address32)p.address))
        if (p.room != NOT_CREATED && !described(p.room))
            report(found(FIND_START, (address32)p.address, p.n, p.room, 0));
}

static void object_words(void)
{
    struct obj_cursor c;
    struct object_word w;
    object_words_first(&c);
    if (c.count)
        c.i = first_row('T', 2, c.count) - 1;
    while (object_words_next(&c, &w) && !past_held(w.address)) {
        use(w.word);
        if (!find_word(w.word))
            report(found(FIND_NAMED_WORD, w.address, w.word, w.n, 0));
        if (w.n < 1 || (unsigned long)w.n > obj_count)
            report(found(FIND_NAMED_OBJECT, w.object_address, w.word, w.n, 0));
    }
}

#define TEXT_KINDS 2   // locations, messages
#define TK_STOP 227    // the commands after which a line's flow goes no further
#define TK_NEW 230
#define TK_GOTO 236
#define TK_RUN 247

static figure base_of(int kind)
{
    return kind == 0 ? room_base : msgs_base;
}

static figure count_of(int kind)
{
    return kind == 0 ? room_count : msgs_count;
}

// Whether the line at `line` leaves the flow, so that no text after it runs:
// it holds RETURN, GOTO, STOP, RUN or NEW.
static int ends_flow(long line)
{
    static const int ends[] = { TK_RETURN, TK_GOTO, TK_STOP, TK_RUN, TK_NEW };
    int first = peek8(line + LINE_HEAD);
    for (unsigned i = 0; i < sizeof ends / sizeof ends[0]; i++)
        if (first == ends[i])
            return 1;
    return 0;
}

// The item whose own lines hold the line at `line` (found by its number),
// its kind and number into *kind and *n; 0 when it is no item's.
static int item_of(long line, int *kind, int *n)
{
    figure number = FIG(peek16be(line));
    if (number > LAST_LINE || find_basic(number) != line)
        return 0;
    for (*kind = 0; *kind < TEXT_KINDS; ++*kind) {
        figure base = base_of(*kind), k = FIG(number - base);
        if (number >= base + ITEM_STEP && k % ITEM_STEP < ITEM_LINES
            && k / ITEM_STEP <= count_of(*kind) && find_basic(FIG(number - k % ITEM_STEP))) {
            *n = (int)(k / ITEM_STEP);
            return 1;
        }
    }
    return 0;
}

// Item n of the kind, if its last line lets the flow go on into the lines
// of another item.
static void run_on(int kind, int n)
{
    long last = find_basic(FIG(base_of(kind) + ITEM_STEP * (figure)n))
                ? last_item_line(base_of(kind), n) : 0;
    int other_kind, other;
    struct finding *f;
    if (!last || return_only(last) || ends_flow(last)
        || !item_of(last + LINE_HEAD + peek16(last + 2), &other_kind, &other)
        || (other_kind == kind && other == n))
        return;
    f = found(FIND_RUNS_ON, (address32)last, kind, n, peek16be(last));
    f->letter = other_kind;
    f->n = other;
    report(f);
}

// The items of each kind that ends its items with RETURN.
static void runs_on(void)
{
    for (int kind = 0; kind < TEXT_KINDS && !noting; kind++)
        if (items_end_with_return(base_of(kind), count_of(kind)))
            for (int n = 1; (figure)n <= count_of(kind); n++)
                run_on(kind, n);
}

static void notes(void)
{
    struct block_cursor b;
    struct word_cursor c;
    struct word w;
    long line;
    int n;
    blocks_first(&b, room_base, room_count);
    while ((line = blocks_next(&b, &n)) != 0 && n <= CHECK_ROOMS)
        if (!marked(reached, n))
            report(found(FIND_UNREACHED, (address32)line, n, 0, 0));
    words_first(&c);
    while (words_next(&c, &w)) {
        struct finding *f;
        if (w.number >= WORD_MIN && w.number <= WORD_MAX
            && marked(used, w.number - WORD_MIN))
            continue;
        f = found(FIND_UNUSED, w.address, w.number, 0, 0);
        strncpy_text(f->text, w.text);
        report(f);
    }
}

// The next section of the walk.
static void begin(int n)
{
    section = n;
    last_found = 0;
    seq = 0;
}

static void walk(void)
{
    begin(0);
    table('A');
    begin(1);
    table('C');
    begin(2);
    connections();
    begin(3);
    start_positions();
    begin(4);
    object_words();
    begin(5);
    runs_on();
    begin(6);
    notes();   // the first walk too, so that it meets every read there is
}

// One walk for the findings after the last handed out, in their order.
static void next_walk(void)
{
    count = given = more = 0;
    walk();
    for (int n = count - 1; n > 0; n--) {   // the heap into order
        swap(0, n);
        sift_down(0, n);
    }
}

void findings_first(void)
{
    analyse();
    memset(reached, 0, sizeof reached);
    memset(used, 0, sizeof used);
    count = 0;       // nothing held, nothing handed out: the walk is whole
    after_any = 0;
    noting = 1;
    walk();
    noting = 0;
    warn_quiet = 1;   // the walks read again what the first read: no new warning
    next_walk();
}

const struct finding *findings_next(void)
{
    const struct finding *f;
    if (given == count && more) {
        after = held[count - 1];
        after_any = 1;
        next_walk();
    }
    if (given == count) {
        warn_quiet = 0;
        return 0;
    }
    f = &held[given++];
    return f;
}
