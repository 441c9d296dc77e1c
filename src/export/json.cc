#include "json.h"

#include "../base/flags.h"
#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/codes.h"
#include "../game/exits.h"
#include "../game/field.h"
#include "../game/moves.h"
#include "../game/objects.h"
#include "../game/table.h"
#include "../game/textlines.h"
#include "../game/words.h"
#include "../zx81/basic.h"
#include "jsonout.h"
#include "../game/txtbuf.h"

// The word numbered n, or 0 for none.  Number 0 in a table's word column
// means no word at all.  Looked up before the object that names it is
// begun, so that a failure of the lookup leaves no object half written.
static const char *word_of(int n, int zero_is_a_word)
{
    return n || zero_is_a_word ? find_word(n) : 0;
}

// A word number and the word that carries it (null for none).
static void word_ref(const char *key, int n, const char *w)
{
    json_object(key);
    json_int("number", n);
    if (w)
        json_text("word", w);
    else
        json_null("word");
    json_close();
}

static void figures(void)
{
    long carry_line = find_basic(CARRY_LINE);
    json_object("game");
    json_unsigned("locations", room_count);
    json_unsigned("objects", obj_count);
    json_unsigned("words", count_words());
    json_unsigned("messages", msgs_count);
    json_unsigned("message_base", msgs_base);
    json_int("carry", figure_signed(carry));
    if (carry != 0)
        json_unsigned("carry_address", (unsigned long)carry_line + CARRY_OFFSET);
    else
        json_null("carry_address");
    json_text("vocabulary_layout", words_layout());
    if (packed_words())
        json_unsigned("vocabulary_address", voc_base);
    else
        json_null("vocabulary_address");
    json_text("connections_layout", exits_layout());
    json_close();
}

static void operand(int value, int names)
{
    const char *what = names_text(names);
    json_object(0);
    json_int("value", value);
    if (what)
        json_text("names", what);
    else
        json_null("names");
    json_close();
}

static void table_item(const struct item *it)
{
    const struct code *c = it->code;
    char letter[2] = { (char)it->letter, 0 };
    json_object(0);
    json_unsigned("address", it->address);
    json_text("code", letter);
    if (c && c->keyword)
        json_text("keyword", c->keyword);
    else
        json_null("keyword");
    json_array("operands");
    for (int k = 0; c && k < c->shown; k++)
        operand(k == 0 ? it->n : it->m, c->names[k]);
    json_close();
    json_close();
}

static void items(const char *key, struct row *row, int listed)
{
    struct item it;
    json_array(key);
    while (listed && items_next(row, &it))
        table_item(&it);
    json_close();
}

static void table(const char *key, int letter)
{
    struct table_cursor t;
    struct row row;
    address32 head = table_head(letter);   // fails before the table is begun
    table_first(&t, letter);
    json_object(key);
    json_unsigned("address", head);
    json_array("rows");
    while (table_next(&t, &row)) {
        const char *w1 = word_of(row.word1, 0), *w2 = word_of(row.word2, 0);
        json_object(0);
        json_int("row", row.index);
        json_unsigned("address", row.address);
        json_text("text", txtbuf);
        if (letter == WORDS_TABLE) {
            json_array("words");
            word_ref(0, row.word1, w1);
            word_ref(0, row.word2, w2);
            json_close();
        }
        items("conditions", &row, 1);
        items("actions", &row, items_actions(&row));
        if (row.cut)
            json_bool("cut", 1);
        json_close();
    }
    json_close();
    json_close();
}

static void objects(void)
{
    struct obj_cursor c;
    struct object o;
    json_array("objects");
    objects_first(&c);
    while (objects_next(&c, &o)) {
        json_object(0);
        json_int("number", o.n);
        json_unsigned("address", o.address);
        json_text("text", txtbuf);
        json_close();
    }
    json_close();
}

// A BASIC line: its number, address and text as the listing writes it.
static void basic_line(long line)
{
    json_object(0);
    json_int("number", peek16be(line));
    json_unsigned("address", (unsigned long)line);
    json_string_begin("text");
    line_text(line, 0);
    json_string_end();
    json_close();
}

static void blocks(const char *key, figure base, figure count)
{
    struct block_cursor c;
    long first;
    int n;
    json_array(key);
    blocks_first(&c, base, count);
    while ((first = blocks_next(&c, &n)) != 0) {
        struct text_cursor t;
        long line;
        json_object(0);
        json_int("number", n);
        json_unsigned("address", (unsigned long)first);
        json_array("lines");
        text_first(&t, base, n);
        while ((line = text_next(&t)) != 0)
            basic_line(line);
        json_close();
        json_close();
    }
    json_close();
}

static void connections(void)
{
    json_array("connections");
    for (unsigned long i = 1; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        exits_first(&c, (int)i);
        json_object(0);
        json_int("from", (long)i);
        json_unsigned("address", c.address);
        if (exit_rows())
            json_text("text", txtbuf);
        json_array("exits");
        while (exits_next(&c, &e)) {
            const char *w = word_of(e.word, 1);
            json_object(0);
            json_unsigned("address", e.address);
            word_ref("word", e.word, w);
            json_int("to", e.to);
            json_close();
        }
        json_close();
        json_close();
    }
    json_close();
}

// The moves the map draws: each GOTO of a table row (its words are the
// row's), from each place its AT conditions name (null: anywhere), with
// the row's other conditions.
static void moves(void)
{
    struct move_cursor c;
    struct move m;
    struct item it;
    json_array("moves");
    moves_first(&c);
    while (moves_next(&c, &m)) {
        json_object(0);
        json_text("table", m.table == WORDS_TABLE ? "response" : "process");
        json_int("row", m.row);
        json_unsigned("address", m.address);
        if (m.anywhere)
            json_null("from");
        else
            json_int("from", m.from);
        json_int("to", m.to);
        json_array("conditions");
        while (move_conditions_next(&m, &it))
            table_item(&it);
        json_close();
        json_close();
    }
    json_close();
}

static void vocabulary(void)
{
    struct word_cursor c;
    struct word w;
    json_array("vocabulary");
    words_first(&c);
    while (words_next(&c, &w)) {
        json_object(0);
        json_int("number", w.number);
        json_text("word", w.text);
        json_unsigned("address", w.address);
        json_close();
    }
    json_close();
}

static void start_positions(void)
{
    struct obj_cursor c;
    struct position p;
    json_array("start_positions");
    objects_first(&c);
    while (positions_next(&c, &p)) {
        json_object(0);
        json_int("object", p.n);
        json_unsigned("address", (unsigned long)p.address);
        json_int("location", p.room);
        json_close();
    }
    json_close();
}

static void system_messages(void)
{
    struct sysmsg_cursor c;
    long line;
    json_array("system_messages");
    sysmsgs_first(&c);
    while ((line = sysmsgs_next(&c)) != 0)
        basic_line(line);
    json_close();
}

static void object_words(void)
{
    struct obj_cursor c;
    struct object_word w;
    json_array("object_words");
    object_words_first(&c);
    while (object_words_next(&c, &w)) {
        const char *word = word_of(w.word, 1);
        json_object(0);
        json_unsigned("address", w.address);
        json_text("text", txtbuf);
        word_ref("word", w.word, word);
        json_int("object", w.n);
        json_close();
    }
    json_close();
}

void export_json(void)
{
    json_begin();
    json_int("format", JSON_FORMAT);
    json_text("program", "zandrift");
    json_text("version", ZANDRIFT_VERSION);
    analyse();
    figures();
    if (!skip_cond) {
        table("response", 'A');
        table("process", 'C');
    }
    if (!skip_obj)
        objects();
    if (!skip_loc)
        blocks("locations", room_base, room_count);
    if (!skip_msg)
        blocks("messages", msgs_base, msgs_count);
    if (!skip_conn)
        connections();
    if (!skip_cond)
        moves();
    if (!skip_voc)
        vocabulary();
    if (!skip_obj)
        start_positions();
    if (!skip_sys)
        system_messages();
    if (!skip_word)
        object_words();
    json_end();
}
