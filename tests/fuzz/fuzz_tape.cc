// Fuzz target: the tapes.  The fuzzer's bytes read as a tape named
// .wav (a WAV or a TZX is known by its first bytes, whatever the name), as
// a .p81 and as a .p, every program to the tape's end.  Each program that
// is not refused is written again as a .P81 and a TZX (and, when short, a
// WAV) and read back: the same bytes must come back.  A run ends with
// status 0 or 1; a crash, a sanitizer report, a hang or another program
// read back is a finding.  The same bytes go through the command line's
// --convert too, every program into a TZX file: made exactly when the run
// ends with status 0, and converting what it made gives the same file.
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "base/fail.h"
#include "fuzz_support.h"
#include "tape/tape.h"
#include "tape/tapeout.h"
#include "zx81/snap.h"

#define WAV_MOST 64          // a WAV of more bytes than this takes too long a round trip
#define PROGRAMS_MOST 64     // enough programs of one tape

static unsigned char kept[LOAD_MAX + 1];   // the program read
static unsigned char kept_name[TAPE_NAME_MAX];

// Writes the program in the image as `form` to a buffer and reads it back:
// other bytes are a finding.  In a .P81 the bytes after a program's E_LINE
// are its own only up to where another program could begin, so there it
// may come back shorter, but never short of E_LINE.
static void round_trip(const struct tape_program *p, const char *path, int form)
{
    static char *bytes;
    size_t size = 0;
    clear_snap();
    for (unsigned long i = 0; i < p->length; i++)
        poke8(VERSN + (long)i, kept[i]);
    FILE *out = open_memstream(&bytes, &size);
    unsigned long samples = form == FORM_WAV
        ? tape_wav_samples(kept_name, p->name_length, p->length, 11025) : 0;
    tape_write_begin(out, path, form, 11025, samples);
    tape_write_program("fuzz.p", kept_name, p->name_length, p->length);
    tape_write_end();
    fclose(out);
    FILE *in = fmemopen(bytes, size, "rb");
    static struct tape_program back;
    tape_open(in, path);
    unsigned long e_line = (unsigned long)(kept[11] | kept[12] << 8) - VERSN;
    if (!tape_next(&back) || back.refused || back.length > p->length
        || (back.length != p->length && (form != FORM_P81 || back.length < e_line))
        || back.name_length != p->name_length
        || memcmp(back.name, kept_name, p->name_length) != 0)
        fz::finding("a program written to a tape does not read back as itself");
    for (unsigned long i = 0; i < back.length; i++)
        if (peek8(VERSN + (long)i) != kept[i])
            fz::finding("a program written to a tape reads back with other bytes");
    fclose(in);
    free(bytes);
}

// Every program of the tape; the first that a ZX81 could load is kept.
static int read_all(FILE *in, const char *name, struct tape_program *first)
{
    static struct tape_program p;
    int found = 0;
    tape_open(in, name);
    for (int n = 0; n < PROGRAMS_MOST && tape_next(&p); n++) {
        if (found || p.refused || p.name_length == 0 || p.length < 13
            || p.length < (unsigned long)peek16(16404) - VERSN)
            continue;
        for (unsigned long i = 0; i < p.length; i++)
            kept[i] = (unsigned char)peek8(VERSN + (long)i);
        memcpy(kept_name, p.name, p.name_length);
        *first = p;
        found = 1;
    }
    return found;
}

// A .P81 is known by its name, a WAV and a TZX by their first bytes: a
// program named "RIFF..." or "ZXTape!..." (codes that no ZX81 character
// has) would come back from a .P81 as another form.
static int looks_like_another_form(const struct tape_program *p)
{
    return (p->name_length >= 4 && memcmp(kept_name, "RIFF", 4) == 0)
        || (p->name_length >= 7 && memcmp(kept_name, "ZXTape!", 7) == 0);
}

static void check(const uint8_t *data, size_t size, const char *name)
{
    static struct tape_program first;
    static volatile int writing;
    FILE *in = fz::open_input(data, size);
    writing = 0;
    if (setjmp(fail_jump) == 0 && read_all(in, name, &first)) {
        writing = 1;   // a failure from here on is a finding
        if (!looks_like_another_form(&first))
            round_trip(&first, "back.p81", FORM_P81);
        round_trip(&first, "back.tzx", FORM_TZX);
        if (first.length <= WAV_MOST)
            round_trip(&first, "back.wav", FORM_WAV);
    } else if (writing) {
        fz::finding("writing a program that was read from a tape failed");
    }
    fclose(in);
}

static bool file_bytes(const char *path, std::string *bytes)
{
    FILE *f = fopen(path, "rb");
    char block[4096];
    size_t n;
    bytes->clear();
    if (!f)
        return false;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        bytes->append(block, n);
    fclose(f);
    return true;
}

static void convert_check(const uint8_t *data, size_t size)
{
    static char made_path[64], again_path[64];
    static std::string made, again;
    if (!made_path[0]) {
        const char *tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
        snprintf(made_path, sizeof made_path, "%.40s/zandrift-fuzz-%d.tzx", tmp, (int)getpid());
        snprintf(again_path, sizeof again_path, "%.40s/zandrift-again-%d.tzx", tmp, (int)getpid());
    }
    remove(made_path);
    FILE *in = fz::open_input(data, size);
    int status = fz::run_on(in, {"--convert", "--program", "all", "fuzz.wav", "-o", made_path});
    fclose(in);
    if ((status == 0) != file_bytes(made_path, &made))
        fz::finding("--convert made a file though it failed, or none though it did not");
    if (status == 0) {
        remove(again_path);
        FILE *back = fmemopen(&made[0], made.size(), "rb");
        if (fz::run_on(back, {"--convert", "--program", "all", "made.tzx", "-o", again_path}) != 0
            || !file_bytes(again_path, &again) || again != made)
            fz::finding("a TZX that --convert made does not convert to itself");
        fclose(back);
        remove(again_path);
    }
    remove(made_path);
}

void fz::tape_target(const uint8_t *data, size_t size)
{
    static FILE *null = fopen("/dev/null", "w");
    errfile = null;
    fail_quiet = 1;
    check(data, size, "fuzz.wav");
    check(data, size, "fuzz.p81");
    check(data, size, "fuzz.p");
    convert_check(data, size);
}
