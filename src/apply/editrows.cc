// The rows of an edited export's tables, A$ and C$: a row's text and the
// members spelled out beside it, its words, conditions and actions.
#include "editread.h"

#include <string.h>

#include "../game/codes.h"
#include "../game/txtbuf.h"

int32_t read_word_number(int kind)
{
    unsigned long seen = 0;
    long n = 0;
    int given = 0;
    doc_object_begin(kind, "a word, an object");
    while (doc_member(IN_WORD, &seen)) {
        n = doc_whole(FIELD_LEAST, FIELD_MOST, "a word number that fits two characters, "
                                               "from -9 to 99");
        given = 1;
    }
    doc_path_pop();
    if (!given)
        doc_bad_member("a word needs its number");
    return (int32_t)n;
}

// The "words" of a Response row: two of them.
static void row_words(struct piece *p)
{
    long k = 0;
    int kind;
    if (p->part != PART_RESPONSE)
        doc_bad_member("the Process table's rows have no words");
    doc_array_begin("its two words, an array");
    while (doc_element(&kind, &k)) {
        if (k > 2)
            doc_bad_member("a Response row has two words");
        p->pair[k - 1] = read_word_number(kind);
    }
    if (k != 2)
        doc_bad_member("a Response row has two words");
    p->given |= GIVEN_WORDS;
}

// The code of an item, a character as decoded text, or NO_CODE.
static short code_letter(void)
{
    doc_want(doc_next(), JIN_STRING, "a code, a string of one character");
    if (doc_reader.len == 1)
        return (unsigned char)doc_reader.text[0];
    if (doc_reader.len == 2 && memcmp(doc_reader.text, POUND_UTF8, 2) == 0)
        return (unsigned char)POUND_BYTE;
    doc_bad_member("a code is one character");
}

// The first code of `list` whose keyword the string just read names.
static const struct code *keyword_code(int list)
{
    for (const struct code *c = code_entries(list); c->letter; c++)
        if (c->keyword && doc_is(c->keyword))
            return c;
    doc_bad_member(list == CONDITIONS ? "no condition has this keyword"
                                      : "no action has this keyword");
}

static void operands(struct given_item *it)
{
    long k = 0;
    int kind;
    it->values = 0;
    doc_array_begin("its operands, an array");
    while (doc_element(&kind, &k)) {
        unsigned long seen = 0;
        doc_object_begin(kind, "an operand, an object");
        if (k > 2)
            doc_bad_member("an item has at most two operands");
        while (doc_member(IN_OPERAND, &seen)) {
            it->value[k - 1] = (int32_t)doc_whole(WHOLE_LEAST, WHOLE_MOST,
                                                  "a value, a whole number");
            it->values = (signed char)k;
        }
        doc_path_pop();
        if (it->values != k)
            doc_bad_member("an operand needs its value");
    }
}

// A condition or action { "code": ..., "keyword": ..., "operands": [...] }.
static void item(struct piece *p, int list, long index, int kind)
{
    struct given_item *it = new_item(p, list, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, list == CONDITIONS ? "a condition, an object" : "an action, an object");
    while ((m = doc_member(IN_ITEM, &seen)) != 0) {
        if (m[0] == 'c') {
            it->letter = code_letter();
        } else if (m[0] == 'k') {
            kind = doc_next();
            if (kind == JIN_NULL) {
                it->keyword_given = KEYWORD_NULL;
                continue;
            }
            doc_want(kind, JIN_STRING, "a keyword, a string or null");
            it->keyword = keyword_code(list);
            it->keyword_given = KEYWORD_NAMED;
        } else {
            operands(it);
        }
    }
    doc_path_pop();
    if (it->letter == NO_CODE && it->keyword_given != KEYWORD_NAMED)
        doc_bad_member("an item needs its code or its keyword");
}

// The conditions or actions of a row.
static void row_items(struct piece *p, int list)
{
    long k = 0;
    int kind;
    doc_array_begin(list == CONDITIONS ? "its conditions, an array" : "its actions, an array");
    while (doc_element(&kind, &k))
        item(p, list, k - 1, kind);
    p->given |= list == CONDITIONS ? GIVEN_CONDITIONS : GIVEN_ACTIONS;
}

static void row(int part, int index, int kind)
{
    struct piece *p = new_piece(part, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "a row, an object");
    while ((m = doc_member(IN_ROW, &seen)) != 0) {
        if (m[0] == 't')
            text_of(p, "a row's text, a string");
        else if (m[0] == 'w')
            row_words(p);
        else
            row_items(p, m[0] == 'c' ? CONDITIONS : ACTIONS);
    }
    doc_path_pop();
}

void read_table(int part)
{
    unsigned long seen = 0;
    long k = 0;
    int kind;
    doc_object_begin(doc_next(), "a table, an object");
    while (doc_member(IN_TABLE, &seen)) {
        doc_array_begin("its rows, an array");
        while (doc_element(&kind, &k))
            row(part, (int)k, kind);
    }
    doc_path_pop();
}
