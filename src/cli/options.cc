#include "options.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/flags.h"
#include "../base/output.h"
#include "files.h"
#include "samefile.h"
#include "usage.h"

#ifdef ZANDRIFT_DOS
#define OUTPUTS_KNOWN 4      // the DOS tail holds 28 arguments at most
#else
#define OUTPUTS_KNOWN 1024   // -o files looked up once; more, one by one
#endif

const char *filename;
const char *apply_name;

static const char missing[] = "";   // -o as the last argument
static const char *mode_name;       // the long option that chose the mode
static int argn;                    // the command line parse_args takes
static char **args;
static int scan_at;                 // the argument --scan, or 0
#if LISTING_WILDCARDS
static char matched[MATCH_NAME_SIZE];   // the file a listing's pattern found
#endif

// The first OUTPUTS_KNOWN -o files, each looked up once, and whether each
// is a file that the run reads.
static struct file_id known[OUTPUTS_KNOWN];
static unsigned char read_too[OUTPUTS_KNOWN];
static int outputs_known;

void clear_options(void)
{
    filename = 0;
    apply_name = 0;
    mode_name = 0;
    argn = 0;
    args = 0;
    scan_at = 0;
    outputs_known = 0;
    clear_flags();
}

static int lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

static int same(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// Whether argument i is a file name: after --scan every argument is one.
static int is_file_arg(int i)
{
    return (scan_at && i > scan_at) || args[i][0] != '-';
}

// The file that the -o option at argument *i names, *i moved past a name
// given apart; `missing` when none follows; 0 when argument *i is no -o.
static const char *output_arg(int *i)
{
    const char *arg = args[*i];
    if (is_file_arg(*i) || lower(arg[1]) != 'o')
        return 0;
    if (arg[2])
        return arg + 2;
    if (*i + 1 >= argn)
        return missing;
    return args[++*i];
}

// The document that the --apply at argument *i names, *i moved past it;
// `missing` when none follows; 0 when argument *i is no --apply.
static const char *apply_arg(int *i)
{
    if (is_file_arg(*i) || !same(args[*i], "--apply"))
        return 0;
    if (*i + 1 >= argn)
        return missing;
    return args[++*i];
}

// The value of an option at argument *i that takes one (-o, --apply), *i
// moved past it; 0 for any other argument.
static const char *option_value(int *i)
{
    const char *v = output_arg(i);
    return v ? v : apply_arg(i);
}

// The first argument that is the option --scan, not an option's value; 0
// when there is none.
static int find_scan(void)
{
    for (int i = 1; i < argn; i++)
        if (args[i][0] == '-' && !option_value(&i) && same(args[i], "--scan"))
            return i;
    return 0;
}

// The next argument from *i on that is a file name, *i moved past it; 0
// after the last.
static const char *next_file_arg(int *i)
{
    for (; *i < argn; (*i)++) {
        if (is_file_arg(*i))
            return args[(*i)++];
        option_value(i);
    }
    return 0;
}

// The one file a listing's name stands for: the name, or on Windows the
// file its wildcards match; 0 when they match more than one.
static const char *listing_input(const char *arg)
{
#if LISTING_WILDCARDS
    struct match_cursor m;
    const char *first;
    matches_first(&m, arg);
    first = matches_next(&m);
    if (first == arg)
        return arg;   // no wildcard, or it matches nothing
    memcpy(matched, first, strlen(first) + 1);
    if (matches_next(&m)) {
        matches_end(&m);
        return 0;
    }
    return matched;
#else
    return arg;
#endif
}

void inputs_first(struct input_cursor *c)
{
    c->i = 1;
    c->in_pattern = 0;
}

const char *inputs_next(struct input_cursor *c)
{
    const char *arg;
    if (!scan_at) {   // a listing reads its first file name
        arg = next_file_arg(&c->i);
        c->i = argn;
        return arg ? listing_input(arg) : 0;
    }
    for (;;) {
        const char *name;
        if (c->in_pattern && (name = matches_next(&c->m)) != 0)
            return name;
        c->in_pattern = 0;
        arg = next_file_arg(&c->i);
        if (!arg)
            return 0;
        matches_first(&c->m, arg);
        c->in_pattern = 1;
    }
}

static void inputs_end(struct input_cursor *c)
{
    if (c->in_pattern)
        matches_end(&c->m);
    c->in_pattern = 0;
    c->i = argn;
}

// The document a --apply names (the last, as the parse keeps the last).
static const char *apply_document(void)
{
    const char *document = 0;
    for (int i = 1; i < argn; i++) {
        const char *v = apply_arg(&i);
        if (v && v != missing)
            document = v;
        else if (!v)
            output_arg(&i);
    }
    return document;
}

// Whether the file `id` is one the run reads: an input or the document.
static int read_by_run(const struct file_id *id)
{
    struct input_cursor c;
    struct file_id in;
    const char *name;
    inputs_first(&c);
    while ((name = inputs_next(&c)) != 0) {
        identify(name, &in);
        if (same_id(id, &in)) {
            inputs_end(&c);
            return 1;
        }
    }
    name = apply_document();
    if (!name)
        return 0;
    identify(name, &in);
    return same_id(id, &in);
}

// Marks the known -o files that are `id`.
static void mark_read(const struct file_id *id)
{
    for (int k = 0; k < outputs_known && k < OUTPUTS_KNOWN; k++)
        if (same_id(&known[k], id))
            read_too[k] = 1;
}

// Looks up the first OUTPUTS_KNOWN -o files, then each file the run reads
// once, and marks the -o files that are one of them: so the check is
// linear in the arguments, and made before any -o file is.
static void find_clashes(void)
{
    struct input_cursor c;
    struct file_id in;
    const char *name;
    outputs_known = 0;
    for (int i = 1; i < argn && outputs_known < OUTPUTS_KNOWN; i++) {
        if (is_file_arg(i))
            continue;
        name = output_arg(&i);
        if (!name) {
            apply_arg(&i);
            continue;
        }
        if (name == missing)
            break;
        identify(name, &known[outputs_known]);
        read_too[outputs_known++] = 0;
    }
    if (!outputs_known)
        return;
    inputs_first(&c);
    while ((name = inputs_next(&c)) != 0) {
        identify(name, &in);
        mark_read(&in);
    }
    name = apply_document();
    if (name) {
        identify(name, &in);
        mark_read(&in);
    }
}

static int *skip_flag(int c)
{
    switch (lower(c)) {
    case 'c': return &skip_cond;
    case 'l': return &skip_loc;
    case 'm': return &skip_msg;
    case 'n': return &skip_conn;
    case 'o': return &skip_obj;
    case 's': return &skip_sys;
    case 'v': return &skip_voc;
    case 'w': return &skip_word;
    default: return 0;
    }
}

// Whether `name`, the k-th -o file, may be written: it must not be a file
// that the run reads.
static int output_allowed(const char *name, int k)
{
    struct file_id id;
    int read;
    if (name == missing) {
        say("-o option should be followed by a filename.\n");
        return 0;
    }
    if (k < outputs_known) {
        read = read_too[k];
    } else {
        identify(name, &id);
        read = read_by_run(&id);
    }
    if (read) {
        say("Output file is the input file: %s\n", name);
        return 0;
    }
    return 1;
}

// The long options: what each one writes instead of the listing, and what
// it reads.
static const struct {
    const char *name;
    int mode;
    const char *needs;   // said when the command line names no file
} modes[] = {
    { "--json", MODE_JSON, "a game file" },
    { "--dot", MODE_DOT, "a game file" },
    { "--basic", MODE_BASIC, "a .P file" },
    { "--vars", MODE_VARS, "a .P file" },
    { "--scan", MODE_SCAN, "the names of the files to scan" },
    { "--check", MODE_CHECK, "a game file" },
    { "--apply", MODE_APPLY, "a game file after the document" },
};
#define MODES (sizeof modes / sizeof modes[0])

// A long option; returns -1 to go on, else the outcome of the command line.
static int long_option(int *i)
{
    const char *arg = args[*i];
    const char *document = apply_arg(i);
    if (document == missing) {
        say("--apply should be followed by a JSON file's name.\n");
        return ARGS_REFUSED;
    }
    if (document)
        apply_name = document;
    if (same(arg, "--help"))
        return ARGS_LONG_HELP;
    if (same(arg, "--version"))
        return ARGS_VERSION;
    for (unsigned k = 0; k < MODES; k++) {
        if (!same(arg, modes[k].name))
            continue;
        if (mode_name && !same(mode_name, arg)) {
            say("%s cannot be combined with %s\n", arg, mode_name);
            return ARGS_REFUSED;
        }
        mode_name = modes[k].name;
        output_mode = modes[k].mode;
        return -1;
    }
    say("Unknown option: %s\n", arg);
    return ARGS_REFUSED;
}

// One option; returns -1 to go on, else the outcome of the command line.
// `*outputs` counts the -o options met.
static int option(int *i, int *outputs)
{
    const char *arg = args[*i];
    const char *name = output_arg(i);
    int *flag;
    if (name)
        return output_allowed(name, (*outputs)++) ? -1 : ARGS_REFUSED;
    if (arg[1] == '-' && arg[2])
        return long_option(i);
    switch (lower(arg[1])) {
    case '?':
    case 'h':
        return ARGS_HELP;
    case 's':
        flag = skip_flag(arg[2]);
        if (flag) {
            *flag = 1;
            return -1;
        }
        break;
    case 'v':
        verbose = 1;
        return -1;
    }
    say("Unknown option: %s\n", arg);
    return ARGS_REFUSED;
}

// A file name; 0 when it is a listing's second file (the usage text is
// written).
static int take_file(const char *arg)
{
    const char *name;
    if (scan_at) {   // a scan takes many
        if (!filename)
            filename = arg;
        return 1;
    }
    name = filename ? 0 : listing_input(arg);
    if (!name) {
        syntax(args[0]);   // two files: not a listing
        return 0;
    }
    filename = name;
    return 1;
}

// A command line that names no file: the usage text, unless its mode
// needs a file; then the mode says what it lacks.
static int lacking_file(void)
{
    for (unsigned k = 0; k < MODES; k++) {
        if (mode_name != modes[k].name)
            continue;
        say("%s needs %s\n", modes[k].name, modes[k].needs);
        return ARGS_REFUSED;
    }
    return ARGS_USAGE;
}

int parse_args(int argc, char **argv, int *last)
{
    int outputs = 0;
    argn = argc;
    args = argv;
    scan_at = find_scan();
    find_clashes();
    *last = 0;
    for (int i = 1; i < argc; i++) {
        int outcome;
        *last = i;
        if (is_file_arg(i)) {
            if (!take_file(argv[i]))
                return ARGS_REFUSED;
            continue;
        }
        outcome = option(&i, &outputs);
        *last = i;
        if (outcome >= 0)
            return outcome;
    }
    return filename ? ARGS_RUN : lacking_file();
}

const char *last_output(int last)
{
    const char *name = 0;
    for (int i = 1; i <= last && i < argn; i++) {
        const char *o = output_arg(&i);
        if (o)
            name = o;
        else
            apply_arg(&i);
    }
    return name;
}

int open_outputs(int last)
{
    for (int i = 1; i <= last && i < argn; i++) {
        const char *name = output_arg(&i);
        FILE *f;
        if (!name) {
            apply_arg(&i);
            continue;
        }
        f = open_listing(name);
        if (!f) {
            report_file_error(name, errno);
            return 1;
        }
        out_open(f, name);
    }
    return 0;
}
