#include "check.h"

#include "../base/output.h"
#include "../game/analyse.h"
#include "../game/codes.h"
#include "../game/findings.h"
#include "../game/words.h"

// The item of a finding as the listing shows its code: "GET", "??x".
static void show_code(const struct finding *f)
{
    const struct code *c = find_code(f->list, f->letter, f->n);
    char letter[2] = { (char)f->letter, 0 };
    if (c && c->keyword)
        out_str(c->keyword);
    else if (c)
        out_fmt("?%c%02d", c->letter, f->n);
    else
        out_fmt("??%s", letter);
}

static void show_word(int n)
{
    const char *w = find_word(n);
    if (w)
        out_fmt("%s", w);
    else
        out_fmt("W%03d", n);
}

static const char *table_name(int table)
{
    return table == 'A' ? "Response" : "Process";
}

static void show_item_finding(const struct finding *f)
{
    show_code(f);
    switch (f->kind) {
    case FIND_OBJECT:
        out_fmt(" %d names no object (the game has %lu)", f->a,
                (unsigned long)obj_count);
        break;
    case FIND_LOCATION:
        out_fmt(" %d names no location with a description", f->a);
        break;
    case FIND_MESSAGE:
        out_fmt(" %d names no message with a line", f->a);
        break;
    case FIND_UNKNOWN:
        out_fmt(" is no %s code", f->list == CONDITIONS ? "condition" : "action");
        break;
    default:   // FIND_CUT
        out_str(" is cut off by the end of its row");
        break;
    }
    out_fmt(" in the %s table", table_name(f->table));
}

static void show_finding(const struct finding *f)
{
    switch (f->kind) {
    case FIND_TABLE_WORD:
        out_fmt("word %d of a %s table row is not in the vocabulary", f->a,
                table_name(f->table));
        break;
    case FIND_EXIT_WORD:
        out_fmt("the exit from location %d by word %d: the word is not in "
                "the vocabulary", f->a, f->b);
        break;
    case FIND_EXIT_TO:
        out_str("the exit ");
        show_word(f->b);
        out_fmt(" from location %d leads to location %d, which has no "
                "description", f->a, f->c);
        break;
    case FIND_START:
        out_fmt("object %d starts in location %d, which has no description",
                f->a, f->b);
        break;
    case FIND_NAMED_WORD:
        out_fmt("word %d, which names object %d, is not in the vocabulary",
                f->a, f->b);
        break;
    case FIND_NAMED_OBJECT:
        out_fmt("word %d names object %d, which the game does not have (it "
                "has %lu)", f->a, f->b, (unsigned long)obj_count);
        break;
    case FIND_RUNS_ON:
        out_fmt("%s %d runs on into %s %d: its last line, %d, is followed by no RETURN",
                f->a ? "message" : "location", f->b, f->letter ? "message" : "location",
                f->n, f->c);
        break;
    case FIND_UNREACHED:
        out_fmt("location %d is reached by no exit and no GOTO", f->a);
        break;
    case FIND_UNUSED:
        out_fmt("word %d (%s) is used by nothing", f->a, f->text);
        break;
    default:
        show_item_finding(f);
        break;
    }
}

int export_check(const char *name)
{
    const struct finding *f;
    int found = 0;
    findings_first();
    while ((f = findings_next()) != 0) {
        int note = f->kind >= FIRST_NOTE;
        out_escaped(name);   // no name can end the line, or forge one
        out_fmt(": %04lx: %s: ", (unsigned long)f->address,
                note ? "note" : "warning");
        show_finding(f);
        out_char('\n');
        found = 1;
    }
    return found;
}
