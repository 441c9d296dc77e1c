#include "scanrow.h"

#include "../base/output.h"
#include "../game/analyse.h"
#include "../zx81/charset.h"

#define FIGURE_COLUMNS 8   // after the name, the size and the verdict

void scan_header(void)
{
    out_str("file\tbytes\tverdict\tlocations\tobjects\twords\tresponse\t"
            "process\tmessages\tvocabulary\tconnections\tprogram\tname\t"
            "title\tcrc32\tnote\tkind\n");
}

// A name or message in one column: no tab or line end may split it.
static void column(const char *s)
{
    out_escaped(s);
}

static void size_column(unsigned long size)
{
    if (size > LOAD_MAX)
        out_fmt("\t>%lu\t", (unsigned long)LOAD_MAX);
    else
        out_fmt("\t%lu\t", size);
}

static void no_figures(void)
{
    for (int i = 0; i < FIGURE_COLUMNS; i++)
        out_char('\t');
}

// The first `most` characters of p's name on its tape, as name_text
// gives them, a character at a time.
static void show_name(const struct tape_program *p, unsigned most)
{
    for (unsigned i = 0; i < p->name_length && i < most; i++)
        out_str(p->name[i] < 64 ? zx81font[p->name[i]] : "?");
}

// The program's number and name on its tape.
static void program_columns(const struct tape_program *p)
{
    if (!p) {
        out_str("\t\t");
        return;
    }
    out_fmt("\t%u\t", p->number);
    show_name(p, TAPE_NAME_MAX);
}

// The title, the CRC, the note and the kind, and the line's end.
static void fact_columns(const struct facts *f, const struct tape_program *p)
{
    out_char('\t');
    if (f->named && p)
        show_name(p, TITLE_MAX);
    else
        column(f->title);
    out_char('\t');
    if (f->has_crc)
        out_fmt("%08lx", f->crc);
    out_char('\t');
    column(f->note);
    out_char('\t');
    if (f->kind != FILE_NO_KIND)
        out_str(kind_name[f->kind]);
    out_char('\n');
}

void scan_unreadable(const char *name, unsigned long size, const char *why,
                     const struct facts *f)
{
    column(name);
    size_column(size);
    column(name);
    out_str(": ");
    column(why);
    no_figures();
    program_columns(0);
    fact_columns(f, 0);
}

void scan_line(const char *name, unsigned long size, const char *why,
               const struct survey *s, const struct tape_program *p,
               const struct facts *f)
{
    column(name);
    size_column(size);
    if (!s) {
        column(why);
        no_figures();
    } else {
        out_str("game\t");
        out_fmt("%lu\t%lu\t%lu\t", (unsigned long)room_count,
                (unsigned long)obj_count, s->words);
        out_fmt("%lu\t%lu\t%lu\t", s->response_rows, s->process_rows, s->messages);
        out_fmt("%s\t%s", words_layout(), exits_layout());
    }
    program_columns(p);
    fact_columns(f, p);
}
