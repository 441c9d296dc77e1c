// A row as the members spelled out beside its text lay it out: each item's
// code from its code letter or its keyword, its operands checked against
// what the code takes and the fields hold.
#include "laidrow.h"

#include <string.h>

#include "../base/fail.h"
#include "../game/codes.h"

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
    if (game_row_of(p->part, p->index - 1) && k < game_row.count[list]) {
        int letter = game_row.items[list][k].letter;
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
    if (game_row_of(p->part, p->index - 1) && k < game_row.count[list]) {
        const struct laid *old = &game_row.items[list][k];
        const struct code *c = find_code(list, old->letter, old->n);
        if (old->letter == it->letter)
            return keyword_letter(p, it, list, k);
        if (c && c->keyword && same_name(c->keyword, it->keyword->keyword))
            return it->letter;
    }
    fail("%s: the code and the keyword %s name different %s\n",
         edit_item_place(p, it, 0), it->keyword->keyword, list_name(list));
}

static void check_field(const struct piece *p, const struct given_item *it, int k)
{
    if (!fits_field(it->value[k], FIELD_WIDTH))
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
    row_add(r, list, letter, c ? c->width : 1, n,
        !c ? 0 : c->second != READ_SECOND ? n + c->second : it->value[1]);
}

void member_layout(const struct piece *p, const struct laid_row *base,
                          struct laid_row *r)
{
    long k = 0, total = p->listed[0] + p->listed[1];
    copy_row(r, base);
    if (p->part == PART_CONNECTIONS) {
        if (p->given & GIVEN_EXITS)
            r->count[0] = 0;
        for (; k < total; k++)
            row_add(r, 0, 0, 0, edit_item(p, k)->value[0], edit_item(p, k)->value[1]);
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
