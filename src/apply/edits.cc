#include "edits.h"

#include <string.h>

#include "../base/fail.h"
#include "../game/analyse.h"
#include "../zx81/basic.h"
#include "editread.h"
#include "places.h"

#define MAX_PIECES 131072      // rows, entries and lines: more than fit 48 KB
#define MAX_ITEMS 131072       // conditions, actions and exits: as many
#define TEXT_STORE 1048576     // their texts, as the document holds them

struct edits edits;

long piece_count;
static struct piece pieces[MAX_PIECES];
static struct given_item given_items[MAX_ITEMS];
static long item_count;
static char texts[TEXT_STORE];
static unsigned long text_used;
static long line_piece[LAST_LINE + 1];   // the piece of each line, or -1

// {======== The stores

void text_of(struct piece *p, const char *what)
{
    doc_want(doc_next(), JIN_STRING, what);
    if (doc_reader.len > TEXT_STORE - text_used)
        doc_bad("the document holds more text than a ZX81 program could");
    memcpy(texts + text_used, doc_reader.text, doc_reader.len);
    p->text = (int32_t)text_used;
    p->len = (uint32_t)doc_reader.len;
    text_used += doc_reader.len;
}

struct piece *new_piece(int part, int index)
{
    struct piece *p;
    if (piece_count == MAX_PIECES)
        doc_bad("the document holds more items than a ZX81 program could");
    p = &pieces[piece_count++];
    memset(p, 0, sizeof *p);
    p->text = NO_TEXT;
    p->again = -1;
    p->items = -1;
    p->part = (unsigned char)part;
    p->index = index;
    edits.count[part]++;
    return p;
}

struct given_item *new_item(struct piece *p, int list, long index)
{
    struct given_item *it;
    if (item_count == MAX_ITEMS)
        doc_bad("the document holds more conditions, actions and exits than a ZX81 "
                "program could");
    if (p->items < 0)
        p->items = (int32_t)item_count;
    it = &given_items[item_count++];
    memset(it, 0, sizeof *it);
    it->letter = NO_CODE;
    it->values = -1;
    it->index = (int32_t)index + 1;
    it->list = (signed char)list;
    p->listed[list]++;
    return it;
}

// Files the line `p` by its number.  A location's line may be a message's
// too: the same line, given twice.  The system messages of one number are
// given to their lines in order.
void file_line(struct piece *p)
{
    struct piece *first;
    if (line_piece[p->number] < 0) {
        line_piece[p->number] = (long)(p - pieces);
        return;
    }
    first = &pieces[line_piece[p->number]];
    if (p->part == PART_SYSTEM && first->part == PART_SYSTEM) {
        while (first->again >= 0)
            first = &pieces[first->again];
        first->again = (int32_t)(p - pieces);
        return;
    }
    if (first->len != p->len || memcmp(texts + first->text, texts + p->text, p->len) != 0) {
        char place[PLACE_SIZE];
        place[0] = 0;
        place_piece(place, first);
        fail("%s: line %d is given twice, with two texts (the other at %s)\n",
             edit_place(p->part, p, "number"), (int)p->number, place);
    }
}

void file_block(long first, long number)
{
    for (long i = first; i < piece_count; i++) {
        pieces[i].item = (int32_t)number;
        file_line(&pieces[i]);
    }
}

// }========

void read_edits(FILE *f, const char *name)
{
    memset(&edits, 0, sizeof edits);
    piece_count = item_count = 0;
    text_used = 0;
    for (long n = 0; n <= LAST_LINE; n++)
        line_piece[n] = -1;
    doc_open(f, name);
    if (setjmp(doc_reader.fault))   // a fault of the JSON, anywhere in the reading
        fail("%s: %s\n", doc_name, doc_reader.message);
    read_document();
}

const struct piece *edit_piece(int part, long k)
{
    return &pieces[edits.first[part] + k];
}

const char *edit_text(const struct piece *p)
{
    return texts + p->text;
}

void edit_give_text(const struct piece *p, const char *text, unsigned long len)
{
    struct piece *q = &pieces[p - pieces];
    if (len > TEXT_STORE - text_used)
        fail("The document holds more text than a ZX81 program could\n");
    memcpy(texts + text_used, text, len);
    q->text = (int32_t)text_used;
    q->len = (uint32_t)len;
    text_used += len;
}

const struct given_item *edit_item(const struct piece *p, long k)
{
    return &given_items[p->items + k];
}

const struct piece *edit_line(long number)
{
    if (number < 0 || number > LAST_LINE || line_piece[number] < 0)
        return 0;
    return &pieces[line_piece[number]];
}

const struct piece *edit_line_again(const struct piece *p)
{
    return p->again < 0 ? 0 : &pieces[p->again];
}
