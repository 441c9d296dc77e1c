#include "dot.h"

#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "../game/moves.h"
#include "../game/objects.h"
#include "../game/textlines.h"
#include "../game/words.h"
#include "../zx81/basic.h"
#include "dotlabel.h"

static int open_graph;   // "{" written, "}" not yet
static int in_label;     // a node's or edge's label is open
static unsigned char start[MAP_OBJECTS + 1];   // where object n starts, 0 for none
static unsigned long placed;           // objects read into start[]

// Kinds of node and edge, explained in the legend.
#define ANYWHERE "  \"anywhere\" [label=\"anywhere\", shape=ellipse, style=dotted];\n"
#define MOVE_STYLE "style=dashed, "

static const char legend[] =
    "  subgraph cluster_legend {\n"
    "    label=\"Legend\";\n"
    "    fontname=\"Helvetica\";\n"
    "    node [shape=point];\n"
    "    edge [minlen=2];\n"
    "    {rank=same; \"legend 1\" -> \"legend 2\" [label=\"exit\"];}\n"
    "    {rank=same; \"legend 3\" -> \"legend 4\" [" MOVE_STYLE "label=\"GOTO of a table row\"];}\n"
    "    \"legend 5\" [label=\"no description\", shape=box, style=dashed];\n"
    "  }\n";

// The line whose first sentence labels location n: its first PRINT line,
// else its first line of text, else `first` (RETURN alone).
static long label_line(int n, long first)
{
    struct text_cursor t;
    long line, text = 0;
    text_first(&t, room_base, n);
    while ((line = text_next(&t)) != 0) {
        if (peek8(line + LINE_HEAD) == TK_PRINT)
            return line;
        if (!text)
            text = line;
    }
    return text ? text : first;
}

// The length of `text` without the spaces that pad it.
static int trimmed(const char *text)
{
    int len = 0;
    for (int i = 0; text[i]; i++)
        if (text[i] != ' ')
            len = i + 1;
    return len;
}

// Word n, whose text `w` has been looked up, or "W%03d" when there is none.
static void label_word(int n, const char *w)
{
    if (w)
        out_fmt("%.*s", trimmed(w), w);
    else
        out_fmt("W%03d", n);
}

// Text written between these two goes into a label, escaped.
static void label_begin(void)
{
    out_filter(FILTER_DOT, NO_LIMIT);
    in_label = 1;
}

static void label_end(void)
{
    out_unfilter();
    out_str("\"];\n");
    in_label = 0;
}

static void object_label(int n)
{
    const char *text = object_text(n);
    if (!text)
        return;
    wrap_begin();
    wrap_decoded(text);
}

static void location_node(int n, long first)
{
    out_fmt("  \"%d\" [label=\"%d", n, n);
    in_label = 1;
    wrap_begin();
    wrap_sentence(label_line(n, first));
    for (unsigned long i = 1; i <= placed; i++)
        if (start[i] == n)
            object_label((int)i);
    out_str("\"];\n");
    in_label = 0;
}

// A destination without a description: a node of its own kind.
static void bare_node(int n)
{
    out_fmt("  \"%d\" [label=\"%d\", style=dashed];\n", n, n);
}

static void edge(int from, const struct exit *e)
{
    const char *w = find_word(e->word);
    if (!described(e->to))
        bare_node(e->to);
    out_fmt("  \"%d\" -> \"%d\" [label=\"", from, e->to);
    label_begin();
    label_word(e->word, w);
    label_end();
}

// A Response row's words ("_" for none), then its other conditions after
// " / "; a Process row's conditions, or "always".
static void move_label(struct move *m, const char *w1, const char *w2)
{
    struct item it;
    const char *lead = "";
    if (m->table == WORDS_TABLE) {
        if (m->word1)
            label_word(m->word1, w1);
        if (m->word1 && m->word2)
            out_char(' ');
        if (m->word2)
            label_word(m->word2, w2);
        if (!m->word1 && !m->word2)
            out_char('_');
        lead = " / ";
    }
    if (!move_conditions_next(m, &it)) {
        if (m->table != WORDS_TABLE)
            out_str("always");
        return;
    }
    do {
        out_str(lead);
        if (it.code && it.code->keyword)
            out_fmt("%s %d", it.code->keyword, it.n);
        else
            out_fmt("??%c", it.letter);
        lead = ", ";
    } while (move_conditions_next(m, &it));
}

static void move_edge(struct move *m, int *anywhere)
{
    const char *w1 = m->word1 ? find_word(m->word1) : 0;
    const char *w2 = m->word2 ? find_word(m->word2) : 0;
    if (m->anywhere && !*anywhere)
        out_str(ANYWHERE);
    *anywhere |= m->anywhere;
    if (!m->anywhere && !described(m->from))
        bare_node(m->from);
    if (!described(m->to))
        bare_node(m->to);
    if (m->anywhere)
        out_str("  \"anywhere\"");
    else
        out_fmt("  \"%d\"", m->from);
    out_fmt(" -> \"%d\" [" MOVE_STYLE "label=\"", m->to);
    label_begin();
    move_label(m, w1, w2);
    label_end();
}

// Where the first objects start, for the labels.
static void read_starts(void)
{
    struct obj_cursor c;
    struct position p;
    placed = 0;
    objects_first(&c);
    while (placed < MAP_OBJECTS && positions_next(&c, &p)) {
        placed++;
        start[placed] = p.room > 0 && p.room <= MAX_MAP_ROOM ? (unsigned char)p.room : 0;
    }
}

static void exit_edges(void)
{
    for (unsigned long i = 1; i <= room_count; i++) {
        struct exit_cursor c;
        struct exit e;
        int drawn = described((int)i);   // a location without text is drawn bare
        exits_first(&c, (int)i);
        while (exits_next(&c, &e)) {
            if (!drawn)
                bare_node((int)i);
            drawn = 1;
            edge((int)i, &e);
        }
    }
}

static void move_edges(void)
{
    struct move_cursor c;
    struct move m;
    int anywhere = 0;
    moves_first(&c);
    while (moves_next(&c, &m))
        move_edge(&m, &anywhere);
}

void export_dot(void)
{
    struct block_cursor b;
    long first;
    int n;
    out_str("digraph map {\n"
            "  node [shape=box, fontname=\"Helvetica\"];\n"
            "  edge [fontname=\"Helvetica\", fontsize=10];\n");
    open_graph = 1;
    in_label = 0;
    analyse();
    read_starts();
    blocks_first(&b, room_base, room_count);
    while ((first = blocks_next(&b, &n)) != 0)
        location_node(n, first);
    exit_edges();
    move_edges();
    out_str(legend);
    out_str("}\n");
    open_graph = 0;
}

void dot_clear(void)
{
    open_graph = in_label = 0;
}

int dot_open(void)
{
    return open_graph;
}

void dot_fail(const char *message)
{
    out_unfilter();
    if (in_label)
        out_str("\"];\n");
    out_str("  \"failure\" [shape=note, color=red, label=\"");
    out_filter(FILTER_DOT, NO_LIMIT);
    while (*message && *message != '\n')
        out_char(*message++);
    out_unfilter();
    out_str("\"];\n}\n");
    open_graph = 0;
}
