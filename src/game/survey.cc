#include "survey.h"

#include "../zx81/vars.h"
#include "analyse.h"
#include "exits.h"
#include "field.h"
#include "table.h"
#include "textlines.h"
#include "words.h"

#define WORD_PAIR 4   // a row's two word numbers, in its first four codes

// The listing's first word lookup makes the word index, which fails on a
// V$ of the wrong shape; every later one finds it made.
static void look_up_a_word(void)
{
    find_word(0);
}

// A table's rows; for A$, the first row that names a word looks one up.
static unsigned long table(int letter)
{
    char text[2 * WORD_PAIR + 1];   // decoded, brackets and the NUL
    address32 row;
    unsigned long rows;
    table_head(letter);
    rows = get_rows2(letter);
    for (unsigned long r = 1; letter == WORDS_TABLE && r <= rows; r++) {
        get_string2n(letter, (int)r, WORD_PAIR, text, &row);
        if (read_field(text, 0, WORD_WIDTH) || read_field(text, WORD_WIDTH, WORD_WIDTH)) {
            look_up_a_word();
            break;
        }
    }
    return rows;
}

// Rows 1 to obj_count of O$, and elements 1 to obj_count of Q: the first
// that the array lacks fails.
static void objects(void)
{
    char none[1];
    address32 row;
    unsigned long rows;
    if (!obj_count)
        return;
    get_string2n('O', 1, 0, none, &row);
    rows = get_rows2('O');
    if (obj_count > rows)
        get_string2n('O', (int)(rows + 1), 0, none, &row);
}

static void start_positions(void)
{
    long element;
    unsigned long n;
    if (!obj_count)
        return;
    n = get_length1('Q');
    if (obj_count > n)
        get_float1('Q', (int)(n + 1), &element);
}

// The first exit names a word.
static void connections(void)
{
    for (unsigned long i = 1; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        exits_first(&c, (int)i);
        if (exits_next(&c, &e)) {
            look_up_a_word();
            return;
        }
    }
}

static unsigned long vocabulary(void)
{
    struct word_cursor c;
    struct word w;
    unsigned long n = 0;
    if (!packed_words()) {
        if (word_count)
            look_up_a_word();
        return word_count;
    }
    for (words_first(&c); words_next(&c, &w);)
        n++;
    return n;
}

static unsigned long messages(void)
{
    struct block_cursor c;
    unsigned long n = 0;
    int number;
    blocks_first(&c, msgs_base, msgs_count);
    while (blocks_next(&c, &number))
        n++;
    return n;
}

// T$, when it is an array with rows: its first row names a word.
static void object_words(void)
{
    char text[2 * WORD_PAIR + 1];
    address32 row;
    unsigned rows = 0;
    if (get_array_dimensions('T', &rows) <= 0 || rows == 0)
        return;
    get_string2n('T', 1, WORD_PAIR, text, &row);
    look_up_a_word();
}

void survey_game(struct survey *s)
{
    analyse();
    s->response_rows = table('A');
    s->process_rows = table('C');
    objects();
    s->messages = messages();
    connections();
    s->words = vocabulary();
    start_positions();
    object_words();
}
