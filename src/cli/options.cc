#include "options.h"

#include "../zx81/fail.h"
#include "../zx81/output.h"
#include "files.h"
#include "samefile.h"
#include "usage.h"

#ifdef ZANDRIFT_DOS
#define HELP_NAME(argv0) "ZANDRIFT"   // DOS gives a program no name of its own
#else
#define HELP_NAME(argv0) (argv0)
#endif

const char *filename;
int verbose;
int skip_cond, skip_obj, skip_loc, skip_msg;
int skip_conn, skip_voc, skip_sys, skip_word;

void clear_options(void)
{
    filename = 0;
    verbose = 0;
    skip_cond = skip_obj = skip_loc = skip_msg = 0;
    skip_conn = skip_voc = skip_sys = skip_word = 0;
}

static int lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The file name the parse will take: the first argument not beginning with
// "-" that no -o takes as its file.  Known before any -o file is opened, so
// that no -o can overwrite the input.
static const char *input_name(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] != '-')
            return argv[i];
        if (lower(argv[i][1]) == 'o' && argv[i][2] == 0)
            i++;   // the next argument is the -o file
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

// Opens the -o file `name`; returns 0, or the status of a run ending here.
static int open_output(const char *name, const char *input)
{
    FILE *f;
    if (input && same_file(name, input)) {
        fprintf(errfile, "Output file is the input file: %s\n", name);
        return 1;
    }
    f = open_listing(name);
    if (!f) {
        report_file_error(name);
        return 1;
    }
    out_open(f, name);
    return 0;
}

int parse_args(int argc, char **argv)
{
    const char *input = input_name(argc, argv);

    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        int *flag;
        if (arg[0] != '-') {
            if (filename) {
                syntax(argv[0]);
                return 1;   // two files: not a listing
            }
            filename = arg;
            continue;
        }
        switch (lower(arg[1])) {
        case '?':
        case 'h':
            syntax(HELP_NAME(argv[0]));
            return 0;
        case 'o':
            if (arg[2] == 0) {
                if (i + 1 >= argc) {
                    fprintf(errfile,
                            "-o option should be followed by a filename.\n");
                    return 1;
                }
                arg = argv[++i];
            } else {
                arg += 2;
            }
            if (open_output(arg, input))
                return 1;
            continue;
        case 's':
            flag = skip_flag(arg[2]);
            if (flag) {
                *flag = 1;
                continue;
            }
            break;
        case 'v':
            verbose = 1;
            continue;
        }
        fprintf(errfile, "Unknown option: %s\n", arg);
        return 1;
    }
    if (!filename) {
        syntax(argv[0]);
        return 0;
    }
    return -1;
}
