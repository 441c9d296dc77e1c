#include "vocab.h"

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

static char word[DECODE_SIZE];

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

void show_word(int n)
{
    if (packed()) {
        unsigned long end = (unsigned long)peek16(SYS_D_FILE);
        int k = 0;
        for (unsigned long p = voc_base; p < end; p = next_entry(p, &k)) {
            if (peek8((long)p + 4) == n) {
                decode_string((long)p, WORD_CODES, word);
                out_fmt("%-4.4s", word);
                return;
            }
        }
    } else {
        long row;
        for (unsigned long r = 1; r <= word_count; r++) {
            get_string2('V', (int)r, word, &row);
            if (read_field(word, 0, 2) == n) {
                out_fmt("%-4.4s", row_word(word));
                return;
            }
        }
    }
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
            get_string2('V', (int)r, word, &row);
            out_fmt("%04x: Word %3d: %-4.4s\n", (unsigned)row,
                    read_field(word, 0, 2), row_word(word));
        }
    }
}
