#include "vocab.h"

#include "../base/output.h"
#include "../game/words.h"
#include "layout.h"

void show_word(int n)
{
    const char *w = find_word(n);
    if (w)
        out_field(w, WORD_FIELD);
    else
        out_fmt("W%03d", n);
}

void dump_vocab(void)
{
    struct word_cursor c;
    struct word w;
    words_first(&c);
    while (words_next(&c, &w))
        out_fmt("%04lx: Word %3d: %-4.4s\n", (unsigned long)w.address,
                w.number, w.text);
}
