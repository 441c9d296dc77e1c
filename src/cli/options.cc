#include "options.h"

#include <errno.h>

#include "../base/fail.h"
#include "../base/flags.h"
#include "../base/output.h"
#include "files.h"
#include "samefile.h"
#include "usage.h"

const char *filename;
const char *apply_name;

static const char missing[] = "";   // -o as the last argument
static const char *mode_name;       // the long option that chose the mode

void clear_options(void)
{
    filename = 0;
    apply_name = 0;
    mode_name = 0;
    clear_flags();
}

static int lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The file that the -o option at argument *i names, *i moved past a name
// given apart; `missing` when none follows; 0 when argument *i is no -o.
static const char *output_arg(int argc, char **argv, int *i)
{
    const char *arg = argv[*i];
    if (arg[0] != '-' || lower(arg[1]) != 'o')
        return 0;
    if (arg[2])
        return arg + 2;
    if (*i + 1 >= argc)
        return missing;
    return argv[++*i];
}

static int same(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// The document that the --apply at argument *i names, *i moved past it;
// `missing` when none follows; 0 when argument *i is no --apply.
static const char *apply_arg(int argc, char **argv, int *i)
{
    if (!same(argv[*i], "--apply"))
        return 0;
    if (*i + 1 >= argc)
        return missing;
    return argv[++*i];
}

// The value of an option at argument *i that takes one (-o, --apply), *i
// moved past it; 0 for any other argument.
static const char *option_value(int argc, char **argv, int *i)
{
    const char *v = output_arg(argc, argv, i);
    return v ? v : apply_arg(argc, argv, i);
}

const char *next_input(int argc, char **argv, int *i)
{
    for (; *i < argc; (*i)++) {
        if (argv[*i][0] != '-')
            return argv[(*i)++];
        option_value(argc, argv, i);
    }
    return 0;
}

const char *last_output(int argc, char **argv, int last)
{
    const char *name = 0;
    for (int i = 1; i <= last && i < argc; i++) {
        const char *o = output_arg(argc, argv, &i);
        if (o)
            name = o;
        else
            apply_arg(argc, argv, &i);
    }
    return name;
}

// Whether an option, not an option's value, is `option`.
static int has_option(int argc, char **argv, const char *option)
{
    for (int i = 1; i < argc; i++)
        if (!option_value(argc, argv, &i) && same(argv[i], option))
            return 1;
    return 0;
}

// The document a --apply names (the last, as the parse keeps the last),
// looked for before the -o files are checked, so that no -o can overwrite
// it.
static const char *apply_document(int argc, char **argv)
{
    const char *document = 0;
    for (int i = 1; i < argc; i++) {
        const char *v = apply_arg(argc, argv, &i);
        if (v && v != missing)
            document = v;
        output_arg(argc, argv, &i);
    }
    return document;
}

// Whether `name` is the file the parse will read: the first argument not
// beginning with "-" that no -o takes as its file, or in a scan any of
// them.  Known before any -o file is checked, so that no -o can overwrite
// an input.
static int is_input(int argc, char **argv, const char *name, int scanning)
{
    int i = 1;
    const char *input;
    while ((input = next_input(argc, argv, &i)) != 0) {
        if (same_file(name, input))
            return 1;
        if (!scanning)
            break;
    }
    return 0;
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

// Whether the -o file `name` may be written: it must not be an input.
static int output_allowed(const char *name, int argc, char **argv,
                          int scanning)
{
    if (name == missing) {
        fprintf(errfile, "-o option should be followed by a filename.\n");
        return 0;
    }
    const char *document = apply_document(argc, argv);
    if (is_input(argc, argv, name, scanning)
        || (document && same_file(name, document))) {
        fprintf(errfile, "Output file is the input file: %s\n", name);
        return 0;
    }
    return 1;
}

// The long options: what each one writes instead of the listing.
static const struct {
    const char *name;
    int mode;
} modes[] = {
    { "--json", MODE_JSON },
    { "--dot", MODE_DOT },
    { "--basic", MODE_BASIC },
    { "--vars", MODE_VARS },
    { "--scan", MODE_SCAN },
    { "--check", MODE_CHECK },
    { "--apply", MODE_APPLY },
};

// A long option; returns -1 to go on, else the outcome of the command line.
static int long_option(int argc, char **argv, int *i)
{
    const char *arg = argv[*i];
    const char *document = apply_arg(argc, argv, i);
    if (document == missing) {
        fprintf(errfile, "--apply should be followed by a JSON file's name.\n");
        return ARGS_REFUSED;
    }
    if (document)
        apply_name = document;
    if (same(arg, "--help"))
        return ARGS_LONG_HELP;
    if (same(arg, "--version"))
        return ARGS_VERSION;
    for (unsigned k = 0; k < sizeof modes / sizeof modes[0]; k++) {
        if (!same(arg, modes[k].name))
            continue;
        if (mode_name && !same(mode_name, arg)) {
            fprintf(errfile, "%s cannot be combined with %s\n", arg,
                    mode_name);
            return ARGS_REFUSED;
        }
        mode_name = modes[k].name;
        output_mode = modes[k].mode;
        return -1;
    }
    fprintf(errfile, "Unknown option: %s\n", arg);
    return ARGS_REFUSED;
}

// One option; returns -1 to go on, else the outcome of the command line.
static int option(int argc, char **argv, int *i, int scanning)
{
    const char *arg = argv[*i];
    const char *name = output_arg(argc, argv, i);
    int *flag;
    if (name)
        return output_allowed(name, argc, argv, scanning) ? -1 : ARGS_REFUSED;
    if (arg[1] == '-' && arg[2])
        return long_option(argc, argv, i);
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
    fprintf(errfile, "Unknown option: %s\n", arg);
    return ARGS_REFUSED;
}

int parse_args(int argc, char **argv, int *last)
{
    int scanning = has_option(argc, argv, "--scan");   // takes many files
    *last = 0;
    for (int i = 1; i < argc; i++) {
        int outcome;
        *last = i;
        if (argv[i][0] != '-') {
            if (filename && !scanning) {
                syntax(argv[0]);
                return ARGS_REFUSED;   // two files: not a listing
            }
            if (!filename)
                filename = argv[i];
            continue;
        }
        outcome = option(argc, argv, &i, scanning);
        *last = i;
        if (outcome >= 0)
            return outcome;
    }
    return filename ? ARGS_RUN : ARGS_USAGE;
}

int open_outputs(int argc, char **argv, int last)
{
    for (int i = 1; i <= last && i < argc; i++) {
        const char *name = output_arg(argc, argv, &i);
        FILE *f;
        if (!name)
            continue;
        f = open_listing(name);
        if (!f) {
            report_file_error(name, errno);
            return 1;
        }
        out_open(f, name);
    }
    return 0;
}
