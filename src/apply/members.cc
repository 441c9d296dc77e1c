#include "members.h"

#include <string.h>

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../game/codes.h"
#include "../zx81/vars.h"
#include "laidrow.h"
#include "newtexts.h"

#define PLACE_SIZE 160          // a place in the document, copied for a message

static struct laid_row text_row, member_row;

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

// Which of the text and the members of piece `p`, which disagree, is the
// edit: 1 the members, 0 the text.
static int members_are_edit(const struct piece *p, const char *member, unsigned width)
{
    char place[PLACE_SIZE];
    int text_is_old, members_are_old;
    unsigned long n = strlen(member) < PLACE_SIZE - 1 ? strlen(member) : PLACE_SIZE - 1;
    memcpy(place, member, n);
    place[n] = 0;
    if (game_row_of(p->part, p->index - 1)) {
        text_is_old = same_row(p, game_row_at, width);
        members_are_old = differing(p, &game_row, &member_row) == 0;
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
    game_row_forget();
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
        give_row(p, &member_row, width, array);
        return;
    }
    decode_piece(p);
    parse_row(p->part, &text_row);
    member_layout(p, &text_row, &member_row);
    member = differing(p, &text_row, &member_row);
    if (member && members_are_edit(p, member, width))
        give_row(p, &member_row, width, array);
}

static void resolve_section(int part)
{
    static const char *const arrays[] = { "A$", "C$", "M$", "T$" };
    int letter = row_array(part);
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
