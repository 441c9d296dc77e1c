// A test tool over the tape library: lists a tape's programs, or converts
// a tape's programs into another form, as the benchmark and the checks
// against fuse-emulator-utils need.
//
// usage: tape-tool list TAPE
//        tape-tool convert IN OUT [-r RATE] [-n NAME] [-p NUMBER|all]
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/fail.h"
#include "tape/tape.h"
#include "tape/tapeout.h"

namespace {

FILE *open_or_die(const char *path, const char *mode)
{
    FILE *f = fopen(path, mode);
    if (!f) {
        perror(path);
        exit(1);
    }
    return f;
}

int list(const char *path)
{
    FILE *in = open_or_die(path, "rb");
    tape_open(in, path);
    static tape_program p;
    while (tape_next(&p)) {
        char name[NAME_TEXT_SIZE];
        name_text(p.name, p.name_length, name);
        printf("%u\t%s\t%lu\t%u\t%u\t%s\n", p.number, name, p.length, p.odd, p.doubts,
               p.refused ? p.trouble : "sound");
    }
    fclose(in);
    return 0;
}

// The programs the conversion takes: `want` is a number, "all", or 0 for the first.
bool wanted(const tape_program &p, const char *want)
{
    if (!want)
        return p.number == 1;
    if (strcmp(want, "all") == 0)
        return true;
    return p.number == (unsigned)atoi(want);
}

// One pass over IN for the programs' samples in a WAV: its header comes first.
unsigned long plan(const char *in_path, const char *want, const char *given, const char *out,
                   unsigned long rate)
{
    FILE *in = open_or_die(in_path, "rb");
    tape_open(in, in_path);
    static tape_program p;
    unsigned long total = 0;
    while (tape_next(&p)) {
        if (!wanted(p, want) || p.refused)
            continue;
        unsigned char name[TAPE_NAME_MAX];
        unsigned n = choose_name(given, p.name, p.name_length, out, name);
        total += tape_wav_samples(name, n, p.length, rate);
    }
    fclose(in);
    return total;
}

int convert(const char *in_path, const char *out_path, unsigned long rate, const char *given,
            const char *want)
{
    int form = tape_form(out_path);
    if (form == FORM_NONE) {
        fprintf(stderr, "%s: not a form the tool writes\n", out_path);
        return 1;
    }
    unsigned long samples = form == FORM_WAV ? plan(in_path, want, given, out_path, rate) : 0;
    FILE *in = open_or_die(in_path, "rb");
    FILE *out = open_or_die(out_path, "wb");
    tape_open(in, in_path);
    tape_write_begin(out, out_path, form, rate, samples);
    static tape_program p;
    int found = 0;
    while (tape_next(&p)) {
        if (!wanted(p, want))
            continue;
        if (p.refused)
            tape_refuse(&p);
        if (p.odd)
            tape_warn_odd(&p);
        unsigned char name[TAPE_NAME_MAX];
        unsigned n = choose_name(given, p.name, p.name_length, out_path, name);
        tape_write_program(in_path, name, n, p.length);
        found = 1;
        if (!want || strcmp(want, "all") != 0)
            break;
    }
    if (!found)
        tape_none();
    tape_write_end();
    fclose(out);
    fclose(in);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    errfile = stderr;
    if (setjmp(fail_jump))
        return 1;
    if (argc == 3 && strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "convert") == 0) {
        unsigned long rate = WAV_RATE_DEFAULT;
        const char *name = 0, *want = 0;
        for (int i = 4; i + 1 < argc; i += 2) {
            if (strcmp(argv[i], "-r") == 0)
                rate = strtoul(argv[i + 1], 0, 10);
            else if (strcmp(argv[i], "-n") == 0)
                name = argv[i + 1];
            else if (strcmp(argv[i], "-p") == 0)
                want = argv[i + 1];
        }
        return convert(argv[2], argv[3], rate, name, want);
    }
    fprintf(stderr, "usage: tape-tool list TAPE\n"
                    "       tape-tool convert IN OUT [-r RATE] [-n NAME] [-p NUMBER|all]\n");
    return 2;
}
