#include "survey.h"

#include "../base/fail.h"
#include "../zx81/vars.h"
#include "analyse.h"
#include "exits.h"
#include "objects.h"
#include "table.h"
#include "textlines.h"
#include "words.h"

// The listing's word lookup: the first one makes the word index, which
// fails on a V$ of the wrong shape.
static void look_up(int word)
{
    find_word(word);
}

// A table's rows; a word column that names a word looks it up, as the
// listing shows it.
static unsigned long table(int letter)
{
    struct table_cursor t;
    struct row row;
    unsigned long rows = 0;
    table_head(letter);
    table_first(&t, letter);
    while (table_next(&t, &row)) {
        rows++;
        if (row.word1)
            look_up(row.word1);
        if (row.word2)
            look_up(row.word2);
    }
    return rows;
}

static void objects(void)
{
    struct obj_cursor c;
    struct object o;
    for (objects_first(&c); objects_next(&c, &o);)
        ;
}

// The messages that have a first line.
static unsigned long messages(void)
{
    struct block_cursor c;
    unsigned long n = 0;
    int number;
    for (blocks_first(&c, msgs_base, msgs_count); blocks_next(&c, &number);)
        n++;
    return n;
}

static void connections(void)
{
    for (unsigned long i = 1; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        for (exits_first(&c, (int)i); exits_next(&c, &e);)
            look_up(e.word);
    }
}

static void vocabulary(void)
{
    struct word_cursor c;
    struct word w;
    for (words_first(&c); words_next(&c, &w);)
        ;
}

static void start_positions(void)
{
    struct obj_cursor c;
    struct position p;
    for (objects_first(&c); positions_next(&c, &p);)
        ;
}

static void object_words(void)
{
    struct obj_cursor c;
    struct object_word w;
    for (object_words_first(&c); object_words_next(&c, &w);)
        look_up(w.word);
}

void survey_game(struct survey *s)
{
    int quiet = warn_quiet;
    analyse();
    warn_quiet = 1;   // it shows no number: those it reads are not warned of
    s->response_rows = table('A');
    s->process_rows = table('C');
    objects();
    s->messages = messages();
    connections();
    vocabulary();
    s->words = count_words();
    start_positions();
    object_words();
    warn_quiet = quiet;
}

int has_game_tables(void)
{
    struct var_cursor c;
    struct var_entry e;
    int found = 0;   // 1 for A$, 2 for C$
    for (vars_first(&c); vars_next(&c, &e);) {
        int name = peek8(e.address);
        if (e.kind != KIND_CHAR_ARRAY || peek8(e.address + ARRAY_DIMS) != 2)
            continue;
        if (name == VAR_NAME(KIND_CHAR_ARRAY, 'A'))
            found |= 1;
        else if (name == VAR_NAME(KIND_CHAR_ARRAY, 'C'))
            found |= 2;
    }
    return found == 3;
}
