#include "words.h"

#include <string.h>

#include "../zx81/charset.h"
#include "../zx81/sysvars.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"

#define ENTRY_SIZE 5      // four codes and the word number
#define GROUP_GAP 6       // bytes after each group
#define NUMBER_WIDTH 2    // digits of a V$ row's number

void words_first(struct word_cursor *c)
{
    c->p = voc_base;
    c->k = 0;
    c->r = 0;
}

// Address of the packed entry after the one at p; k counts the group.
static unsigned long next_entry(unsigned long p, int *k)
{
    int group = peek8(VOC_GROUP_BYTE);
    p += ENTRY_SIZE;
    if (++*k == group) {
        *k = 0;
        p += GROUP_GAP;
    }
    return p;
}

static int next_packed(struct word_cursor *c, struct word *w)
{
    if (c->p >= (unsigned long)peek16(SYS_D_FILE))
        return 0;
    decode_string((address32)c->p, WORD_CODES, c->text);
    w->address = (address32)c->p;
    w->number = peek8((long)c->p + WORD_CODES);
    w->text = c->text;
    c->p = next_entry(c->p, &c->k);
    return 1;
}

static int next_row(struct word_cursor *c, struct word *w)
{
    const char *t = c->text;
    if (c->r >= word_count)
        return 0;
    c->r++;
    get_string2n('V', (int)c->r, ROW_CODES, c->text, &w->address);
    w->number = read_field(t, 0, NUMBER_WIDTH);
    w->text = t[0] && t[1] ? t + NUMBER_WIDTH : "";
    return 1;
}

int words_next(struct word_cursor *c, struct word *w)
{
    return packed_words() ? next_packed(c, w) : next_row(c, w);
}

unsigned long count_words(void)
{
    struct word_cursor c;
    struct word w;
    unsigned long n = 0;
    if (!packed_words())
        return word_count;
    for (words_first(&c); next_packed(&c, &w);)
        n++;
    return n;
}

// The text of the first word of each number, cut to four places; known[]
// says which numbers have one.  Made by one walk, when a lookup first
// needs it.
static char first_word[WORD_MAX - WORD_MIN + 1][WORD_CODES + 1];
static unsigned char known[WORD_MAX - WORD_MIN + 1];
static int indexed;

void forget_words(void)
{
    indexed = 0;
}

static void index_words(void)
{
    struct word_cursor c;
    struct word w;
    memset(known, 0, sizeof known);
    words_first(&c);
    while (words_next(&c, &w)) {
        char *t;
        int i;
        if (w.number < WORD_MIN || w.number > WORD_MAX
            || known[w.number - WORD_MIN])
            continue;   // the first of several synonyms wins
        t = first_word[w.number - WORD_MIN];
        for (i = 0; i < WORD_CODES && w.text[i]; i++)
            t[i] = w.text[i];
        t[i] = 0;
        known[w.number - WORD_MIN] = 1;
    }
    indexed = 1;
}

const char *find_word(int n)
{
    if (!indexed)
        index_words();
    if (n < WORD_MIN || n > WORD_MAX || !known[n - WORD_MIN])
        return 0;
    return first_word[n - WORD_MIN];
}
