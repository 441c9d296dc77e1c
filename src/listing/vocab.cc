#include "vocab.h"

#include <string.h>

#include "../zx81/charset.h"
#include "../zx81/output.h"
#include "../zx81/snap.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "field.h"

#define SYS_D_FILE 16396L
#define VOC_GROUP_BYTE 16531L   // entries per group of the packed block
#define ENTRY_SIZE 5            // four codes and the word number
#define GROUP_GAP 6             // bytes after each group
#define WORD_CODES 4
#define ROW_CODES 6             // a V$ row's number and word
#define WORD_MIN -9             // the least a two-character field reads
#define WORD_MAX 255            // a packed entry's number is one byte

static char word[DECODE_SIZE];

// The text of the first word of each number, cut to four places; known[]
// says which numbers have one.  Made by one pass over the vocabulary, for
// the image and figures it was made for.
static char first_word[WORD_MAX - WORD_MIN + 1][WORD_CODES + 1];
static unsigned char known[WORD_MAX - WORD_MIN + 1];
static unsigned indexed;
static figure indexed_format, indexed_base, indexed_count;
static int have_index;

static int packed(void)
{
    return voc_format == 0 || voc_format == 1;
}

// The word of a decoded V$ row: from its third character on.
static const char *row_word(const char *row)
{
    return row[0] && row[1] ? row + 2 : "";
}

// Address of the packed entry after the k-th one at p; k counts the group.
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

static void note_word(int n, const char *text)
{
    if (n < WORD_MIN || n > WORD_MAX || known[n - WORD_MIN])
        return;   // the first of several synonyms wins
    char *t = first_word[n - WORD_MIN];
    int i = 0;
    for (; i < WORD_CODES && text[i]; i++)
        t[i] = text[i];
    t[i] = 0;
    known[n - WORD_MIN] = 1;
}

static void index_words(void)
{
    memset(known, 0, sizeof known);
    if (packed()) {
        unsigned long end = (unsigned long)peek16(SYS_D_FILE);
        int k = 0;
        for (unsigned long p = voc_base; p < end; p = next_entry(p, &k)) {
            int n = peek8((long)p + 4);
            if (known[n - WORD_MIN])
                continue;   // a later synonym: no need to decode it
            decode_string((long)p, WORD_CODES, word);
            note_word(n, word);
        }
    } else {
        long row;
        for (unsigned long r = 1; r <= word_count; r++) {
            get_string2n('V', (int)r, ROW_CODES, word, &row);
            note_word(read_field(word, 0, 2), row_word(word));
        }
    }
    indexed = snap_version;
    indexed_format = voc_format;
    indexed_base = voc_base;
    indexed_count = word_count;
    have_index = 1;
}

void show_word(int n)
{
    if (!have_index || indexed != snap_version || indexed_format != voc_format
        || indexed_base != voc_base || indexed_count != word_count)
        index_words();
    if (n >= WORD_MIN && n <= WORD_MAX && known[n - WORD_MIN])
        out_field(first_word[n - WORD_MIN], WORD_CODES);
    else
        out_fmt("W%03d", n);
}

void dump_vocab(void)
{
    if (packed()) {
        unsigned long end = (unsigned long)peek16(SYS_D_FILE);
        int k = 0;
        for (unsigned long p = voc_base; p < end; p = next_entry(p, &k)) {
            decode_string((long)p, WORD_CODES, word);
            out_fmt("%04x: Word %3d: %-4.4s\n", (unsigned)p,
                    peek8((long)p + 4), word);
        }
    } else {
        long row;
        for (unsigned long r = 1; r <= word_count; r++) {
            get_string2n('V', (int)r, ROW_CODES, word, &row);
            out_fmt("%04x: Word %3d: %-4.4s\n", (unsigned)row,
                    read_field(word, 0, 2), row_word(word));
        }
    }
}
