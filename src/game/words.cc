#include "words.h"

#include <string.h>

#include "../zx81/basic.h"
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

// The text of the first word of each number, cut to four places, after a
// mark that says whether the number has one.  Made by one walk, when a
// lookup first needs it.
static int indexed;

#ifdef ZANDRIFT_FAR_IMAGE
// The DOS program keeps the index in the segment of the line index, GS,
// after the index of variable names, and gives each word found from one of
// two texts of its own, so that two may be held at once.
#define WORD_INDEX_AT (LINE_INDEX_SIZE + 2 * 256)

static char shown[2][WORD_ENTRY];
static int turn;

static void put_entry(int n, const char *entry)
{
    unsigned at = WORD_INDEX_AT + (unsigned)(n - WORD_MIN) * WORD_ENTRY;
    for (int i = 0; i < WORD_ENTRY; i++)
        __asm__ volatile("movb %0, %%gs:(%1)" : : "q"(entry[i]), "r"(at + i) : "memory");
}

static const char *get_entry(int n)
{
    unsigned at = WORD_INDEX_AT + (unsigned)(n - WORD_MIN) * WORD_ENTRY;
    char *e = shown[turn ^= 1];
    for (int i = 0; i < WORD_ENTRY; i++)
        __asm__ volatile("movb %%gs:(%1), %0" : "=q"(e[i]) : "r"(at + i) : "memory");
    return e;
}
#else
static char first_word[WORD_MAX - WORD_MIN + 1][WORD_ENTRY];

static void put_entry(int n, const char *entry)
{
    memcpy(first_word[n - WORD_MIN], entry, WORD_ENTRY);
}

static const char *get_entry(int n)
{
    return first_word[n - WORD_MIN];
}
#endif

void forget_words(void)
{
    indexed = 0;
}

static void index_words(void)
{
    struct word_cursor c;
    struct word w;
    char entry[WORD_ENTRY] = { 0 };
    for (int n = WORD_MIN; n <= WORD_MAX; n++)
        put_entry(n, entry);
    words_first(&c);
    while (words_next(&c, &w)) {
        int i;
        if (w.number < WORD_MIN || w.number > WORD_MAX || get_entry(w.number)[0])
            continue;   // the first of several synonyms wins
        entry[0] = 1;
        for (i = 0; i < WORD_CODES && w.text[i]; i++)
            entry[i + 1] = w.text[i];
        entry[i + 1] = 0;
        put_entry(w.number, entry);
    }
    indexed = 1;
}

const char *find_word(int n)
{
    const char *e;
    if (!indexed)
        index_words();
    if (n < WORD_MIN || n > WORD_MAX || !(e = get_entry(n))[0])
        return 0;
    return e + 1;
}
