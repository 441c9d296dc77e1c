#include "members.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/codes.h"
#include "../game/exits.h"
#include "../game/field.h"
#include "../game/objects.h"
#include "../game/table.h"
#include "../zx81/vars.h"
#include "edits.h"
#include "newtexts.h"
#include "../game/txtbuf.h"

#define ROW_ITEMS DECODE_SIZE   // items of a row at most: one to a character
#define FIELD_WIDTH 2           // an operand, a word number, a destination
#define BUILT_SIZE 131072       // a row laid out anew, in UTF-8, padded
#define PLACE_SIZE 160          // a place in the document, copied for a message

// An item as it lays out in a row: its letter and what its fields hold.
struct laid {
    int letter;     // as decoded text: POUND_BYTE for the pound sign
    int width;      // 1, 3 or 5 characters
    int n, m;
};

// A row as it lays out: a table row's words and lists, a row of exits
// (pairs of word and destination in items[0]), an object word.
struct laid_row {
    int words[2];
    int count[2];
    struct laid items[2][ROW_ITEMS];
};

static struct laid_row old_row, text_row, member_row;
static int old_read;   // old_row holds the game's row at the piece's place
static int old_there;  // the game has a row there
static address32 old_address;   // where it lies
static char built[BUILT_SIZE];

// {======== Rows as text

// The text of piece `p` into txtbuf as decoded text.
static void decode_piece(const struct piece *p)
{
    const char *t = edit_text(p);
    unsigned long i = 0, n = 0;
    while (i < p->len && n < DECODE_SIZE - 1) {
        if (i + 1 < p->len && t[i] == POUND_UTF8[0] && t[i + 1] == POUND_UTF8[1]) {
            txtbuf[n++] = POUND_BYTE;
            i += 2;
            continue;
        }
        txtbuf[n++] = t[i++];
    }
    txtbuf[n] = 0;
}

static void copy_row(struct laid_row *to, const struct laid_row *from)
{
    to->words[0] = from->words[0];
    to->words[1] = from->words[1];
    for (int list = 0; list < 2; list++) {
        to->count[list] = from->count[list];
        memcpy(to->items[list], from->items[list],
               (unsigned long)from->count[list] * sizeof from->items[list][0]);
    }
}

static void clear_row(struct laid_row *r)
{
    r->words[0] = r->words[1] = 0;
    r->count[0] = r->count[1] = 0;
}

static void add(struct laid_row *r, int list, int letter, int width, int n, int m)
{
    struct laid *l;
    if (r->count[list] == ROW_ITEMS)
        return;
    l = &r->items[list][r->count[list]++];
    l->letter = letter;
    l->width = width;
    l->n = n;
    l->m = m;
}

// The table row in txtbuf as it lays out, read as the listing reads it.
static void parse_table_row(int table, struct laid_row *r)
{
    struct row row;
    struct item it;
    clear_row(r);
    row_begin(&row, table, 0, 0);
    r->words[0] = row.word1;
    r->words[1] = row.word2;
    while (items_next(&row, &it))
        add(r, CONDITIONS, it.letter, it.code ? it.code->width : 1, it.n, it.m);
    if (items_actions(&row))
        while (items_next(&row, &it))
            add(r, ACTIONS, it.letter, it.code ? it.code->width : 1, it.n, it.m);
}

// The row of exits in txtbuf, as the listing reads it.
static void parse_exits(struct laid_row *r)
{
    struct exit_cursor c;
    struct exit e;
    clear_row(r);
    exits_begin(&c, 0, 0);
    while (exits_next(&c, &e))
        add(r, 0, 0, 0, e.word, e.to);
}

static void parse_object_word(struct laid_row *r)
{
    clear_row(r);
    read_object_word(txtbuf, &r->words[0], &r->words[1]);
}

static void parse(int part, struct laid_row *r)
{
    if (part == PART_CONNECTIONS)
        parse_exits(r);
    else if (part == PART_OBJECT_WORDS)
        parse_object_word(r);
    else
        parse_table_row(part == PART_RESPONSE ? WORDS_TABLE : 'C', r);
}

// The array that holds the section's rows.
static int letter_of(int part)
{
    switch (part) {
    case PART_RESPONSE: return 'A';
    case PART_PROCESS: return 'C';
    case PART_CONNECTIONS: return 'M';
    default: return 'T';
    }
}

// The game's row k (from 0) of the section as it lays out, into old_row,
// read when first needed; 0 when the game has no such row.
static int old_of(int part, long k)
{
    if (!old_read) {
        old_read = 1;
        old_there = find_string2(letter_of(part), (int)k + 1, txtbuf, &old_address);
        if (old_there)
            parse(part, &old_row);
    }
    return old_there;
}

// }========

// {======== Members as a row

static int same_name(const char *a, const char *b)
{
    unsigned long n = strlen(a);
    return n == strlen(b) && memcmp(a, b, n) == 0;
}

// The code of `list` with the letter `letter` and the keyword of `kw`.
static const struct code *with_keyword(int list, int letter, const struct code *kw)
{
    for (const struct code *c = code_entries(list); c->letter; c++)
        if (c->letter == letter && c->keyword && same_name(c->keyword, kw->keyword))
            return c;
    return 0;
}

// Whether another code of `list` has the keyword of `kw` (SWAP: H and R).
static int shared_keyword(int list, const struct code *kw)
{
    for (const struct code *c = code_entries(list); c->letter; c++)
        if (c->letter != kw->letter && c->keyword && same_name(c->keyword, kw->keyword))
            return 1;
    return 0;
}

static const char *list_name(int list)
{
    return list == CONDITIONS ? "conditions" : "actions";
}

// The letter that the keyword of item `it` names; SWAP is H or R by its
// second operand, or as the game's item at its place has it.
static int keyword_letter(const struct piece *p, const struct given_item *it, int list,
                          long k)
{
    const struct code *kw = it->keyword;
    if (!shared_keyword(list, kw))
        return kw->letter;
    for (const struct code *c = code_entries(list); c->letter && it->values == 2; c++)
        if (c->keyword && same_name(c->keyword, kw->keyword)
            && c->second != READ_SECOND && it->value[1] == it->value[0] + c->second)
            return c->letter;
    if (old_of(p->part, p->index - 1) && k < old_row.count[list]) {
        int letter = old_row.items[list][k].letter;
        if (with_keyword(list, letter, kw))
            return letter;
    }
    fail("%s: %s is two codes, H with objects n and n + 1, R with n and n - 1: "
         "give its code\n", edit_item_place(p, it, "keyword"), kw->keyword);
}

// The letter of item `it`, whose code and keyword name different codes:
// the one that differs from the game's item at its place is the edit.
static int edited_letter(const struct piece *p, const struct given_item *it, int list,
                         long k)
{
    if (old_of(p->part, p->index - 1) && k < old_row.count[list]) {
        const struct laid *old = &old_row.items[list][k];
        const struct code *c = find_code(list, old->letter, old->n);
        if (old->letter == it->letter)
            return keyword_letter(p, it, list, k);
        if (c && c->keyword && same_name(c->keyword, it->keyword->keyword))
            return it->letter;
    }
    fail("%s: the code and the keyword %s name different %s\n",
         edit_item_place(p, it, 0), it->keyword->keyword, list_name(list));
}

// Whether v fits a field of `width` characters, as a decimal field reads it.
static int fits(long v, int width)
{
    long most = 1, least;
    for (int i = 0; i < width; i++)
        most *= 10;
    least = width > 1 ? -(most / 10 - 1) : 0;
    return v >= least && v < most;
}

static void check_field(const struct piece *p, const struct given_item *it, int k)
{
    if (!fits(it->value[k], FIELD_WIDTH))
        fail("%s: %d does not fit the two characters of its field (-9 to 99)\n",
             edit_item_place(p, it, k ? "operands[1].value" : "operands[0].value"),
             (int)it->value[k]);
}

// Item k (from 0) of `list` as its members lay it out.
static void lay_item(const struct piece *p, const struct given_item *it, int list,
                     long k, struct laid_row *r)
{
    const struct code *kw = it->keyword_given == KEYWORD_NAMED ? it->keyword : 0;
    const struct code *c, *named;
    int letter = it->letter, n, needed, values = it->values < 0 ? 0 : it->values;
    if (kw && letter != NO_CODE && !with_keyword(list, letter, kw))
        letter = edited_letter(p, it, list, k);
    else if (letter == NO_CODE)
        letter = keyword_letter(p, it, list, k);
    named = kw ? with_keyword(list, letter, kw) : 0;
    n = values >= 1 ? it->value[0] : 0;
    if (named && named->select != ANY_OPERAND) {   // AUTOG is S70
        if (values > 1 || (values == 1 && n != named->select))
            fail("%s: %s takes no operand\n", edit_item_place(p, it, "operands"),
                 named->keyword);
        n = named->select;
    }
    c = find_code(list, letter, n);
    needed = !c || c->width == 1 || c->select != ANY_OPERAND ? 0
             : c->width == 5 ? 2 : 1;
    if (values < needed)
        fail("%s: %s\n", edit_item_place(p, it, "operands"),
             needed == 2 ? "it needs two operands" : "it needs its operand");
    if (needed == 0 && values > 0 && !(c && c->select != ANY_OPERAND))
        fail("%s: it takes no operand\n", edit_item_place(p, it, "operands"));
    for (int i = 0; i < needed; i++)
        check_field(p, it, i);
    add(r, list, letter, c ? c->width : 1, n,
        !c ? 0 : c->second != READ_SECOND ? n + c->second : it->value[1]);
}

// The row as the members of piece `p` lay it out: what they leave out as
// `base` has it.
static void member_layout(const struct piece *p, const struct laid_row *base,
                          struct laid_row *r)
{
    long k = 0, total = p->listed[0] + p->listed[1];
    copy_row(r, base);
    if (p->part == PART_CONNECTIONS) {
        if (p->given & GIVEN_EXITS)
            r->count[0] = 0;
        for (; k < total; k++)
            add(r, 0, 0, 0, edit_item(p, k)->value[0], edit_item(p, k)->value[1]);
        return;
    }
    if (p->given & (GIVEN_WORDS | GIVEN_WORD)) {
        r->words[0] = p->pair[0];
        if (p->part == PART_RESPONSE)
            r->words[1] = p->pair[1];
    }
    if (p->given & GIVEN_OBJECT)
        r->words[1] = p->pair[1];
    if (p->given & GIVEN_CONDITIONS)
        r->count[CONDITIONS] = 0;
    if (p->given & GIVEN_ACTIONS)
        r->count[ACTIONS] = 0;
    long listed[2] = { 0, 0 };
    for (; k < total; k++) {
        const struct given_item *it = edit_item(p, k);
        lay_item(p, it, it->list, listed[it->list]++, r);
    }
}

// }========

// {======== Comparing

static int same_laid(const struct laid *a, const struct laid *b)
{
    return a->letter == b->letter && a->width == b->width
           && (a->width < 3 || a->n == b->n) && (a->width < 5 || a->m == b->m);
}

static int same_pair(const struct laid *a, const struct laid *b)
{
    return a->n == b->n && a->m == b->m;
}

// The first member of piece `p` that says something else than the row `r`
// does, as its place in the document; 0 when they agree.
static const char *differing(const struct piece *p, const struct laid_row *r,
                             const struct laid_row *members)
{
    static const char *const words[2] = { "words[0].number", "words[1].number" };
    int lists = p->part == PART_CONNECTIONS ? 1 : 2;
    if (p->part == PART_OBJECT_WORDS) {
        if ((p->given & GIVEN_WORD) && members->words[0] != r->words[0])
            return edit_place(p->part, p, "word.number");
        if ((p->given & GIVEN_OBJECT) && members->words[1] != r->words[1])
            return edit_place(p->part, p, "object");
        return 0;
    }
    for (int i = 0; i < 2 && (p->given & GIVEN_WORDS); i++)
        if (members->words[i] != r->words[i])
            return edit_place(p->part, p, words[i]);
    for (int list = 0; list < lists; list++) {
        long k = 0, given = 0;
        if (!(p->given & (lists == 1 ? GIVEN_EXITS
                                     : list == CONDITIONS ? GIVEN_CONDITIONS : GIVEN_ACTIONS)))
            continue;
        for (; k < members->count[list] && k < r->count[list]; k++) {
            const struct laid *a = &members->items[list][k], *b = &r->items[list][k];
            if (lists == 1 ? !same_pair(a, b) : !same_laid(a, b))
                break;
        }
        if (k == members->count[list] && k == r->count[list])
            continue;
        for (long i = 0; i < p->listed[0] + p->listed[1]; i++) {
            const struct given_item *it = edit_item(p, i);
            if (it->list == list && given++ == k)
                return edit_item_place(p, it, 0);
        }
        return edit_place(p->part, p, lists == 1 ? "exits" : list_name(list));
    }
    return 0;
}

// }========

// {======== Laying a row out

static unsigned long put_char(unsigned long n, int letter)
{
    if (letter == (unsigned char)POUND_BYTE) {
        if (n + 2 <= BUILT_SIZE) {
            built[n] = POUND_UTF8[0];
            built[n + 1] = POUND_UTF8[1];
        }
        return n + 2;
    }
    if (n < BUILT_SIZE)
        built[n] = (char)letter;
    return n + 1;
}

// A decimal field of `width` characters: "05", "-3".
static unsigned long put_field(unsigned long n, long v, int width)
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    char *d = digits_of(v < 0 ? 0UL - (unsigned long)v : (unsigned long)v, 10,
                        width - (v < 0), end);
    if (v < 0)
        n = put_char(n, '-');
    while (d < end)
        n = put_char(n, *d++);
    return n;
}

static unsigned long put_item(unsigned long n, const struct laid *l)
{
    n = put_char(n, l->letter);
    if (l->width >= 3)
        n = put_field(n, l->n, FIELD_WIDTH);
    if (l->width >= 5)
        n = put_field(n, l->m, FIELD_WIDTH);
    return n;
}

// The row `r` of section `part` as text, into `built`; its length.
static unsigned long lay_text(int part, const struct laid_row *r, unsigned width)
{
    unsigned long n = 0;
    if (part == PART_CONNECTIONS) {
        for (int k = 0; k < r->count[0]; k++) {
            n = put_field(n, r->items[0][k].n, FIELD_WIDTH);
            n = put_field(n, r->items[0][k].m, FIELD_WIDTH);
        }
        return n;
    }
    if (part == PART_OBJECT_WORDS) {
        int word = width < FIELD_WIDTH ? (int)width : FIELD_WIDTH;
        int object = (int)width - word < FIELD_WIDTH ? (int)width - word : FIELD_WIDTH;
        if (!fits(r->words[0], word) || !fits(r->words[1], object))
            return BUILT_SIZE + 1;   // does not fit the row: refused by the caller
        if (word)
            n = put_field(n, r->words[0], word);
        if (object)
            n = put_field(n, r->words[1], object);
        return n;
    }
    if (part == PART_RESPONSE) {
        n = put_field(n, r->words[0], FIELD_WIDTH);
        n = put_field(n, r->words[1], FIELD_WIDTH);
    }
    for (int k = 0; k < r->count[CONDITIONS]; k++)
        n = put_item(n, &r->items[CONDITIONS][k]);
    if (r->count[ACTIONS])
        n = put_char(n, '.');
    for (int k = 0; k < r->count[ACTIONS]; k++)
        n = put_item(n, &r->items[ACTIONS][k]);
    return n;
}

// The codes of a text laid out: the pound sign's two bytes are one.
static unsigned long codes_in(unsigned long n)
{
    unsigned long codes = 0;
    for (unsigned long i = 0; i < n; i++)
        codes += built[i] != POUND_UTF8[1] || i == 0 || built[i - 1] != POUND_UTF8[0];
    return codes;
}

// Gives piece `p` the text the row `r` lays out, padded to `width`.
static void give(const struct piece *p, const struct laid_row *r, unsigned width,
                 const char *array)
{
    unsigned long n = lay_text(p->part, r, width), codes;
    for (long k = 0; p->part == PART_CONNECTIONS && k < p->listed[0]; k++)
        if (edit_item(p, k)->value[0] == 0)
            fail("%s: word number 0 would end the row's exits there\n",
                 edit_item_place(p, edit_item(p, k), "word.number"));
    if (n > BUILT_SIZE || (codes = codes_in(n)) > width)
        fail("%s: its members lay out a row longer than the %d characters of a "
             "row of %s\n", edit_place(p->part, p, "text") , (int)width, array);
    for (; codes < width && n < BUILT_SIZE; codes++)
        built[n++] = ' ';
    edit_give_text(p, built, n);
}

// }========

// Which of the text and the members of piece `p`, which disagree, is the
// edit: 1 the members, 0 the text.
static int members_are_edit(const struct piece *p, const char *member, unsigned width)
{
    char place[PLACE_SIZE];
    int text_is_old, members_are_old;
    unsigned long n = strlen(member) < PLACE_SIZE - 1 ? strlen(member) : PLACE_SIZE - 1;
    memcpy(place, member, n);
    place[n] = 0;
    if (old_of(p->part, p->index - 1)) {
        text_is_old = same_row(p, old_address, width);
        members_are_old = differing(p, &old_row, &member_row) == 0;
        if (text_is_old != members_are_old)
            return text_is_old;
        fail("%s and %s disagree, and each differs from the game's row %d\n",
             edit_place(p->part, p, "text"), place, (int)p->index);
    }
    fail("%s and %s disagree\n", edit_place(p->part, p, "text"), place);
}

static void resolve(const struct piece *p, unsigned width, const char *array)
{
    const char *member;
    old_read = 0;
    if (!(p->given & (GIVEN_WORDS | GIVEN_CONDITIONS | GIVEN_ACTIONS | GIVEN_EXITS
                      | GIVEN_WORD | GIVEN_OBJECT))) {
        if (p->text == NO_TEXT)
            fail("%s: a row needs its text or its members\n",
                 edit_place(p->part, p, "text"));
        return;
    }
    if (p->text == NO_TEXT) {   // a row given by its members alone
        clear_row(&text_row);
        member_layout(p, &text_row, &member_row);
        give(p, &member_row, width, array);
        return;
    }
    decode_piece(p);
    parse(p->part, &text_row);
    member_layout(p, &text_row, &member_row);
    member = differing(p, &text_row, &member_row);
    if (member && members_are_edit(p, member, width))
        give(p, &member_row, width, array);
}

static void resolve_section(int part)
{
    static const char *const arrays[] = { "A$", "C$", "M$", "T$" };
    int letter = letter_of(part);
    unsigned rows;
    if (!edits.present[part])
        return;
    if (get_array_dimensions(letter, &rows) != 2)
        return;   // no array to hold them, or M$ of directions: refused, or read as they are
    for (long k = 0; k < edits.count[part]; k++)
        resolve(edit_piece(part, k), get_width2(letter),
                arrays[letter == 'A' ? 0 : letter == 'C' ? 1 : letter == 'M' ? 2 : 3]);
}

void resolve_members(void)
{
    resolve_section(PART_RESPONSE);
    resolve_section(PART_PROCESS);
    if (exit_rows())
        resolve_section(PART_CONNECTIONS);
    resolve_section(PART_OBJECT_WORDS);
}
