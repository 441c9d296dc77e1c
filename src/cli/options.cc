#include "options.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/flags.h"
#include "../base/output.h"
#include "../tape/tapeout.h"
#include "files.h"
#include "samefile.h"
#include "usage.h"

#ifdef ZANDRIFT_DOS
#define OUTPUTS_KNOWN 4      // the DOS tail holds 28 arguments at most
#else
#define OUTPUTS_KNOWN 1024   // -o files looked up once; more, one by one
#endif
#define PROGRAM_MAX 65535    // more programs than any tape holds

struct command cmd;

static const char missing[] = "";   // the value of an option given last
static int argn;                    // the command line parse_args takes
static char **args;
#if LISTING_WILDCARDS
static char matched[MATCH_NAME_SIZE];   // the file a listing's pattern found
#endif

// The first argument that ends the parse (-h, --help, a refusal) and what
// it is; a listing's second file name, and where its first stands.
#define STOP_HELP 1
#define STOP_LONG_HELP 2
#define STOP_VERSION 3
#define STOP_UNKNOWN 4     // no such option
#define STOP_NO_VALUE 5    // an option whose value does not follow
#define STOP_COMBINED 6    // a second mode
#define STOP_BAD_VALUE 7   // a value that the option does not take
static struct {
    int at, what, option;
    const char *text, *value;
} stop;
static int first_at, second_at;

// The first OUTPUTS_KNOWN -o files, each looked up once, and whether each
// is a file that the run reads.
static struct file_id known[OUTPUTS_KNOWN];
static unsigned char read_too[OUTPUTS_KNOWN];
static int outputs_known;

void clear_options(void)
{
    memset(&cmd, 0, sizeof cmd);
    cmd.rate = WAV_RATE_DEFAULT;
    argn = 0;
    args = 0;
    stop.at = stop.what = 0;
    first_at = second_at = 0;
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

// ---------------------------------------------------------------------------
// One argument as the grammar reads it: the one place that knows which
// options take the argument after them.

#define ARG_FILE 0     // a file name
#define ARG_OUTPUT 1   // -o, with its file as the value
#define ARG_OPTION 2   // any other option; one that takes a value, with it

struct arg {
    int at;              // its place among the arguments
    int kind;            // ARG_...
    const char *text;    // the argument itself
    const char *value;   // -o's file or a long option's value; `missing`
                         // when none follows; 0 for an option without one
    int option;          // the entry of `valued`, or -1
};

// The long options that take a value: the next argument, or the text
// after "=" in the same one.
#define VALUE_DOCUMENT 0
#define VALUE_PROGRAM 1
#define VALUE_NAME 2
#define VALUE_RATE 3
static const struct {
    const char *name;
    const char *what;    // said when it is missing
    const char *bad;     // said of a value it does not take
} valued[] = {
    { "--apply", "a JSON file's name", 0 },
    { "--program", "a program's number, its name or all",
      "--program takes a number from 1, a name or all, not %s\n" },
    { "--name", "the name for the tape", 0 },
    { "--rate", "the WAV's samples a second",
      "--rate takes 11025 to 192000 samples a second, not %s\n" },
};
#define VALUED (sizeof valued / sizeof valued[0])

// Whether `arg` is the option `name`, alone or with "=" and a value; then
// *value is what follows the "=", or 0.
static int is_option(const char *arg, const char *name, const char **value)
{
    while (*name && *arg == *name) {
        arg++;
        name++;
    }
    if (*name || (*arg && *arg != '='))
        return 0;
    *value = *arg ? arg + 1 : 0;
    return 1;
}

// The entry of `valued` for the option `arg`, or -1; *value as is_option.
static int valued_option(const char *arg, const char **value)
{
    for (unsigned k = 0; k < VALUED; k++)
        if (is_option(arg, valued[k].name, value))
            return (int)k;
    return -1;
}

static void walk_first(struct arg_walk *w)
{
    w->next = 1;
    w->past_scan = 0;
}

// The value after the option just read: the next argument, whatever it
// begins with.
static const char *value_after(struct arg_walk *w)
{
    return w->next < argn ? args[w->next++] : missing;
}

// The next argument into `a`, an option's value taken with it; 0 after
// the last.
static int walk_next(struct arg_walk *w, struct arg *a)
{
    if (w->next >= argn)
        return 0;
    a->at = w->next++;
    a->text = args[a->at];
    a->value = 0;
    a->option = -1;
    a->kind = ARG_OPTION;
    if (w->past_scan || a->text[0] != '-') {
        a->kind = ARG_FILE;
    } else if (lower(a->text[1]) == 'o') {
        a->kind = ARG_OUTPUT;
        a->value = a->text[2] ? a->text + 2 : value_after(w);
    } else if ((a->option = valued_option(a->text, &a->value)) >= 0) {
        if (!a->value)
            a->value = value_after(w);
    } else if (same(a->text, "--scan")) {
        w->past_scan = 1;
    }
    return 1;
}

// The next argument of the kind `kind` before the argument `before` (0:
// to the end); 0 after the last.
static int walk_to(struct arg_walk *w, struct arg *a, int kind, int before)
{
    while (walk_next(w, a)) {
        if (before && a->at >= before)
            return 0;
        if (a->kind == kind)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The input files.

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
    walk_first(&c->w);
    c->in_pattern = 0;
}

const char *inputs_next(struct input_cursor *c)
{
    struct arg a;
    if (!cmd.scan_at) {   // a listing reads its first file
        if (c->w.next > argn)
            return 0;
        c->w.next = argn + 1;
        return cmd.input;
    }
    for (;;) {
        const char *name;
        if (c->in_pattern && (name = matches_next(&c->m)) != 0)
            return name;
        c->in_pattern = 0;
        if (!walk_to(&c->w, &a, ARG_FILE, 0))
            return 0;
        matches_first(&c->m, a.text);
        c->in_pattern = 1;
    }
}

static void inputs_end(struct input_cursor *c)
{
    if (c->in_pattern)
        matches_end(&c->m);
    c->in_pattern = 0;
    c->w.next = argn + 1;
}

// ---------------------------------------------------------------------------
// -o files that are files the run reads.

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
    if (!cmd.document)
        return 0;
    identify(cmd.document, &in);
    return same_id(id, &in);
}

// Marks the known -o files that are `id`.
static void mark_read(const struct file_id *id)
{
    for (int k = 0; k < outputs_known && k < OUTPUTS_KNOWN; k++)
        if (same_id(&known[k], id))
            read_too[k] = 1;
}

// Looks up the first OUTPUTS_KNOWN -o files before the argument `before`,
// then each file the run reads once, and marks the -o files that are one
// of them: so the check is linear in the arguments.
static void find_clashes(int before)
{
    struct arg_walk w;
    struct input_cursor c;
    struct arg a;
    struct file_id in;
    const char *name;
    outputs_known = 0;
    walk_first(&w);
    while (outputs_known < OUTPUTS_KNOWN && walk_to(&w, &a, ARG_OUTPUT, before)) {
        identify(a.value, &known[outputs_known]);
        read_too[outputs_known++] = 0;
    }
    if (!outputs_known)
        return;
    inputs_first(&c);
    while ((name = inputs_next(&c)) != 0) {
        identify(name, &in);
        mark_read(&in);
    }
    if (cmd.document) {
        identify(cmd.document, &in);
        mark_read(&in);
    }
}

// The first -o file before the argument `before` (0: any) that the run
// reads, or 0.
static const char *first_clash(int before)
{
    struct arg_walk w;
    struct arg a;
    struct file_id id;
    find_clashes(before);
    walk_first(&w);
    for (int k = 0; walk_to(&w, &a, ARG_OUTPUT, before); k++) {
        int read;
        if (k < outputs_known) {
            read = read_too[k];
        } else {
            identify(a.value, &id);
            read = read_by_run(&id);
        }
        if (read)
            return a.value;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The one walk that fills the record.

static void stop_at(const struct arg *a, int what)
{
    if (stop.at)
        return;
    stop.at = a->at;
    stop.what = what;
    stop.option = a->option;
    stop.text = a->text;
    stop.value = a->value;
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
    { "--convert", MODE_CONVERT, "a file to convert" },
};
#define MODES (sizeof modes / sizeof modes[0])

static void take_mode(const struct arg *a, unsigned k)
{
    if (cmd.mode_name && cmd.mode_name != modes[k].name) {
        stop_at(a, STOP_COMBINED);
        return;
    }
    cmd.mode_name = modes[k].name;
    output_mode = modes[k].mode;
}

// A whole number of at most `max` in `text`, or 0 when it is none.
static unsigned long whole_number(const char *text, unsigned long max)
{
    unsigned long n = 0;
    if (!*text)
        return 0;
    for (; *text; text++) {
        if (*text < '0' || *text > '9')
            return 0;
        n = n * 10 + (unsigned long)(*text - '0');
        if (n > max)
            return 0;
    }
    return n;
}

static int is_all(const char *t)
{
    return lower(t[0]) == 'a' && lower(t[1]) == 'l' && lower(t[2]) == 'l' && !t[3];
}

// --program: a number, all, or any other text as a name.
static int take_program(const char *v)
{
    int digits = *v >= '0' && *v <= '9';
    if (!*v)
        return 0;   // no program has an empty name but a .P's
    cmd.choice.number = 0;
    cmd.choice.name = 0;
    cmd.choice.all = is_all(v);
    if (digits) {
        cmd.choice.number = (unsigned)whole_number(v, PROGRAM_MAX);
        return cmd.choice.number != 0;
    }
    if (!cmd.choice.all)
        cmd.choice.name = v;
    return 1;
}

// The value of the long option `option` (an entry of `valued`); 0 when
// it is not one that the option takes.
static int take_value(int option, const char *v)
{
    switch (option) {
    case VALUE_PROGRAM:
        return take_program(v);
    case VALUE_NAME:
        cmd.tape_name = v;
        return 1;
    case VALUE_RATE:
        cmd.rate = whole_number(v, WAV_WRITE_MAX);
        return cmd.rate >= WAV_WRITE_MIN;
    default:
        return 1;   // --apply's document, taken for every argument
    }
}

static void long_option(const struct arg *a)
{
    const char *name = a->option >= 0 ? valued[a->option].name : a->text;
    if (a->value == missing) {
        stop_at(a, STOP_NO_VALUE);
        return;
    }
    if (a->option >= 0 && !take_value(a->option, a->value)) {
        stop_at(a, STOP_BAD_VALUE);
        return;
    }
    if (same(name, "--help")) {
        stop_at(a, STOP_LONG_HELP);
        return;
    }
    if (same(name, "--version")) {
        stop_at(a, STOP_VERSION);
        return;
    }
    for (unsigned k = 0; k < MODES; k++) {
        if (same(name, modes[k].name)) {
            take_mode(a, k);
            return;
        }
    }
    if (a->option < 0)
        stop_at(a, STOP_UNKNOWN);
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

// An option other than -o, met before anything ended the parse.
static void take_option(const struct arg *a)
{
    const char *t = a->text;
    int *flag;
    if (t[1] == '-' && t[2]) {
        long_option(a);
        return;
    }
    switch (lower(t[1])) {
    case '?':
    case 'h':
        stop_at(a, STOP_HELP);
        return;
    case 's':
        flag = skip_flag(t[2]);
        if (flag) {
            *flag = 1;
            return;
        }
        break;
    case 'v':
        verbose = 1;
        return;
    }
    stop_at(a, STOP_UNKNOWN);
}

// What is taken of every argument, also after the parse has ended: the
// files, the document and --scan, which the check of the -o files needs.
static void take_arg(const struct arg *a, const struct arg_walk *w)
{
    if (a->kind == ARG_FILE) {
        if (!cmd.input) {
            cmd.input = a->text;
            first_at = a->at;
        } else if (!second_at) {
            second_at = a->at;
        }
        return;
    }
    if (w->past_scan && !cmd.scan_at)
        cmd.scan_at = a->at;
    if (a->option == VALUE_DOCUMENT && a->value != missing)
        cmd.document = a->value;   // the last one counts
    if (stop.at)
        return;
    if (a->kind != ARG_OUTPUT) {
        take_option(a);
    } else if (a->value == missing) {
        stop_at(a, STOP_NO_VALUE);
    } else {
        cmd.outputs++;
        cmd.output = a->value;
    }
}

// The refusal or the run that the first deciding argument makes.
static int stopped(void)
{
    const char *arg = stop.text;
    switch (stop.what) {
    case STOP_HELP: return ARGS_HELP;
    case STOP_LONG_HELP: return ARGS_LONG_HELP;
    case STOP_VERSION: return ARGS_VERSION;
    case STOP_COMBINED:
        say("%s cannot be combined with %s\n", arg, cmd.mode_name);
        return ARGS_REFUSED;
    case STOP_NO_VALUE:
        if (lower(arg[1]) == 'o')
            say("-o option should be followed by a filename.\n");
        else
            say("%s should be followed by %s.\n", arg, valued[stop.option].what);
        return ARGS_REFUSED;
    case STOP_BAD_VALUE:
        say(valued[stop.option].bad, stop.value);
        return ARGS_REFUSED;
    default:
        say("Unknown option: %s\n", arg);
        return ARGS_REFUSED;
    }
}

// A command line that names no file: the usage text, unless its mode
// needs a file; then the mode says what it lacks.
static int lacking_file(void)
{
    for (unsigned k = 0; k < MODES; k++) {
        if (cmd.mode_name != modes[k].name)
            continue;
        say("%s needs %s\n", modes[k].name, modes[k].needs);
        return ARGS_REFUSED;
    }
    return ARGS_USAGE;
}

// Of the arguments that may decide, the first: an -o file that the run
// reads, a listing's second file, or what ended the parse.
static int decide(void)
{
    int second = cmd.scan_at ? 0 : second_at;
    const char *clash;
    if (!cmd.scan_at && cmd.input) {
        cmd.input = listing_input(cmd.input);
        if (!cmd.input)
            second = first_at;   // a pattern that matches two files
    }
    if (second && stop.at && stop.at < second)
        second = 0;
    clash = first_clash(second ? second : stop.at);
    if (clash) {
        say("Output file is the input file: %s\n", clash);
        return ARGS_REFUSED;
    }
    if (second) {
        syntax(args[0]);   // two files: not a listing
        return ARGS_REFUSED;
    }
    if (stop.at)
        return stopped();
    return cmd.input ? ARGS_RUN : lacking_file();
}

int parse_args(int argc, char **argv)
{
    struct arg_walk w;
    struct arg a;
    argn = argc;
    args = argv;
    walk_first(&w);
    while (walk_next(&w, &a))
        take_arg(&a, &w);
    return decide();
}

int open_outputs(void)
{
    struct arg_walk w;
    struct arg a;
    walk_first(&w);
    while (walk_to(&w, &a, ARG_OUTPUT, 0)) {
        FILE *f = open_listing(a.value);
        if (!f) {
            report_file_error(a.value, errno);
            return 1;
        }
        out_open(f, a.value);
    }
    return 0;
}
