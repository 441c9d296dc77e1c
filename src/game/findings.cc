#include "findings.h"

#include <string.h>

#include "../base/fail.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "codes.h"
#include "exits.h"
#include "field.h"
#include "findorder.h"
#include "moves.h"
#include "objects.h"
#include "table.h"
#include "textlines.h"
#include "txtbuf.h"

#define BITS(n) (((n) + 7) / 8)

static unsigned char reached[BITS(CHECK_ROOMS + 1)];         // by exit or GOTO
static unsigned char used[BITS(WORD_MAX - WORD_MIN + 1)];    // word numbers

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
    if (room >= 1 && room <= CHECK_ROOMS)
        mark(reached, room);
}

static void use(int word)
{
    if (word >= WORD_MIN && word <= WORD_MAX)
        mark(used, word - WORD_MIN);
}

// A finding at `address`, with its values, in storage that the next call
// fills anew.
static struct finding *found(int kind, address32 address, int a, int b, int c)
{
    static struct finding f;
    memset(&f, 0, sizeof f);
    f.address = address;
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
    order_offer(f);
}

// The word number `n` of a row's word column at `pos`; 0 is no word.
static void word_column(const struct row *row, int n, int pos)
{
    if (n == 0)
        return;   // no word
    use(n);
    if (!find_word(n)) {
        struct finding *f = found(FIND_TABLE_WORD,
                                  code_address(row->address, txtbuf, pos), n, 0, 0);
        f->table = row->table;
        order_offer(f);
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

// The findings on one item.  One cut off by the row's end has that finding
// alone: its operands are not all there.  A GOTO among the actions reaches
// its location.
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
}

// Where a walk after the last finding handed out begins in an array whose
// rows (or elements) lie at growing addresses: the row that holds that
// finding, or row 1 before the first is handed out.  `rows` rows; `dims` 2
// or 3 for a character array (3: by its first subscript), 1 for Q.
static unsigned long first_row(int letter, int dims, unsigned long rows)
{
    const struct finding *last = order_last();
    unsigned long lo = 1, hi = rows;
    char text[DECODE_SIZE];
    while (last && lo < hi) {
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
        if (a <= last->address)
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
    while (table_next(&t, &row) && !order_past(row.address)) {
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
        if (order_past(c.address))
            return;
        while (exits_next(&c, &e)) {
            use(e.word);
            if (e.to != (int)i)
                reach(e.to);   // from elsewhere: a way in
            if (!find_word(e.word))
                order_offer(found(FIND_EXIT_WORD, e.address, (int)i, e.word, 0));
            if (!described(e.to))
                order_offer(found(FIND_EXIT_TO, e.address, (int)i, e.word, e.to));
        }
    }
}

// A location is reached by a move from anywhere, or from another location,
// as the map draws it.
static void moves(void)
{
    struct move_cursor c;
    struct move m;
    moves_first(&c);
    while (moves_next(&c, &m))
        if (m.anywhere || m.from != m.to)
            reach(m.to);
}

static void start_positions(void)
{
    struct obj_cursor c;
    struct position p;
    objects_first(&c);
    if (c.count)
        c.i = first_row('Q', 1, c.count) - 1;
    while (positions_next(&c, &p) && !order_past((address32)p.address))
        if (p.room != NOT_CREATED && !described(p.room))
            order_offer(found(FIND_START, (address32)p.address, p.n, p.room, 0));
}

static void object_words(void)
{
    struct obj_cursor c;
    struct object_word w;
    object_words_first(&c);
    if (c.count)
        c.i = first_row('T', 2, c.count) - 1;
    while (object_words_next(&c, &w) && !order_past(w.address)) {
        use(w.word);
        if (!find_word(w.word))
            order_offer(found(FIND_NAMED_WORD, w.address, w.word, w.n, 0));
        if (w.n < 1 || (unsigned long)w.n > obj_count)
            order_offer(found(FIND_NAMED_OBJECT, w.object_address, w.word, w.n, 0));
    }
}

#define TEXT_KINDS 2   // locations, messages

// Commands after which a line's flow goes no further, besides RETURN.
#define TK_STOP 227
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
// it begins with RETURN, GOTO, STOP, RUN or NEW.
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

// A finding on item n of the kind when its last line lets the flow go on
// into the lines of another item.
static void run_on(int kind, int n)
{
    long last = find_basic(FIG(base_of(kind) + ITEM_STEP * (figure)n))
                ? last_item_line(base_of(kind), n) : 0;
    int other_kind, other;
    struct finding *f;
    if (!last || return_only(last) || ends_flow(last)
        || !item_of(line_end(last), &other_kind, &other)
        || (other_kind == kind && other == n))
        return;
    f = found(FIND_RUNS_ON, (address32)last, kind, n, peek16be(last));
    f->letter = other_kind;
    f->n = other;
    order_offer(f);
}

// The items that run on, of each kind whose items the engine calls with
// GOSUB (some end with a line of RETURN alone).
static void runs_on(void)
{
    for (int kind = 0; kind < TEXT_KINDS; kind++)
        if (items_end_with_return(base_of(kind), count_of(kind)))
            for (int n = 1; (figure)n <= count_of(kind); n++)
                run_on(kind, n);
}

// The notes: locations that no exit and no GOTO reaches, words that
// nothing uses.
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
            order_offer(found(FIND_UNREACHED, (address32)line, n, 0, 0));
    words_first(&c);
    while (words_next(&c, &w)) {
        struct finding *f;
        if (w.number >= WORD_MIN && w.number <= WORD_MAX
            && marked(used, w.number - WORD_MIN))
            continue;
        f = found(FIND_UNUSED, w.address, w.number, 0, 0);
        strncpy_text(f->text, w.text);
        order_offer(f);
    }
}

// One walk over the game, the same each time: it notes what the data
// reaches and uses, and offers its findings to be held in order.
static void walk(int hold)
{
    order_walk(hold);
    table('A');
    order_section();
    table('C');
    moves();   // they only note what they reach
    order_section();
    connections();
    order_section();
    start_positions();
    order_section();
    object_words();
    order_section();
    runs_on();
    order_section();
    notes();
    order_sort();
}

// The first walk holds nothing: the notes need every use noted, and a walk
// that holds findings may stop a section early.  It makes every read that
// a later walk makes, so that a failure, or a number's warning, comes
// before the first finding is handed out.
void findings_first(void)
{
    analyse();
    memset(reached, 0, sizeof reached);
    memset(used, 0, sizeof used);
    order_start();
    walk(0);
    warn_quiet = 1;   // the walks read again what the first read: no new warning
    walk(1);
}

const struct finding *findings_next(void)
{
    const struct finding *f = order_next();
    if (!f && order_more()) {
        walk(1);
        f = order_next();
    }
    if (!f)
        warn_quiet = 0;
    return f;
}
