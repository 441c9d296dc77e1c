#include "dot.h"

#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "../game/objects.h"
#include "../game/textlines.h"
#include "../game/words.h"
#include "../zx81/basic.h"

static int open_graph;   // "{" written, "}" not yet
static int in_label;     // a node's or edge's label is open
static unsigned char start[MAP_OBJECTS + 1];   // where object n starts, 0 for none
static unsigned long placed;           // objects read into start[]

// Writes the first string literal of a BASIC line: the first line of what
// the player reads there.
static void printed_text(long line)
{
    struct line_codes c;
    int code, quote = 0;
    inverse = 0;
    codes_first(&c, line);
    while ((code = codes_next(&c)) >= 0) {
        if (code == CH_QUOTE && quote)
            return;
        if (code == CH_QUOTE)
            quote = 1;
        else if (quote)
            showchar(code, 0);
    }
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

// Text written between these two goes into a label, escaped and cut.
static void label_text(long most)
{
    out_filter(FILTER_DOT, most);
}

static void end_label_text(void)
{
    if (out_unfilter())
        out_str("...");
}

// An object's text without the spaces that pad its row.
static void object_label(int n)
{
    const char *text = object_text(n);
    if (!text)
        return;
    out_str("\\n");
    label_text(LABEL_OBJECT);
    out_fmt("%.*s", trimmed(text), text);
    end_label_text();
}

static void location_node(int n, long first)
{
    struct text_cursor t;
    long line;
    out_fmt("  \"%d\" [label=\"%d", n, n);
    in_label = 1;
    text_first(&t, room_base, n);
    line = text_next(&t);
    if (!line)
        line = first;   // only RETURN there: the label shows nothing more
    out_str("\\n");
    label_text(LABEL_TEXT);
    printed_text(line);
    end_label_text();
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
    label_text(LABEL_TEXT);
    if (w)
        out_fmt("%.*s", trimmed(w), w);
    else
        out_fmt("W%03d", e->word);
    end_label_text();
    out_str("\"];\n");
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
    label_text(NO_LIMIT);
    while (*message && *message != '\n')
        out_char(*message++);
    out_unfilter();
    out_str("\"];\n}\n");
    open_graph = 0;
}
