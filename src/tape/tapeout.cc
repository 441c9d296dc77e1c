#include "tapeout.h"

#include <string.h>

#include "../base/fail.h"
#include "../zx81/snap.h"
#include "loader.h"
#include "sink.h"
#include "tzxout.h"
#include "wavout.h"

#define E_LINE 16404L

static int form;
static unsigned long rate, planned, written;
static const char *out_name;

// Extensions and their forms.
static const struct {
    const char *ext;
    int form;
} forms[] = {
    { ".p", FORM_P }, { ".81", FORM_P }, { ".p81", FORM_P81 },
    { ".tzx", FORM_TZX }, { ".wav", FORM_WAV },
};

static int same_tail(const char *path, const char *ext)
{
    size_t n = strlen(path), k = strlen(ext);
    if (n < k)
        return 0;
    for (size_t i = 0; i < k; i++) {
        char c = path[n - k + i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != ext[i])
            return 0;
    }
    return 1;
}

int tape_form(const char *path)
{
    for (unsigned i = 0; i < sizeof forms / sizeof forms[0]; i++)
        if (same_tail(path, forms[i].ext))
            return forms[i].form;
    return FORM_NONE;
}

void tape_write_begin(FILE *out, const char *name, int f, unsigned long r,
                      unsigned long wav_samples)
{
    sink_open(out, name);
    out_name = name;
    form = f;
    rate = r;
    planned = wav_samples;
    written = 0;
    if (form == FORM_WAV && (rate < WAV_WRITE_MIN || rate > WAV_WRITE_MAX))
        fail("%s: a WAV is written at 11025 to 192000 Hz, not %lu\n", name, rate);
    if (form == FORM_TZX)
        tzx_header();
    else if (form == FORM_WAV)
        wav_header(rate, planned);
}

// A ZX81 loads from tape up to E_LINE, which it learns on the way.
static void check_loadable(const char *in_name, unsigned long length)
{
    unsigned long e_line = (unsigned long)peek16(E_LINE);
    if (length < SYSVARS_THROUGH_E_LINE)
        fail("%s: the program's %lu bytes end before E_LINE, so no ZX81 could load it "
             "from a tape\n", in_name, length);
    if (e_line < VERSN + SYSVARS_THROUGH_E_LINE)
        fail("%s: E_LINE (%lu) lies inside the system variables, so no ZX81 could load "
             "the program from a tape\n", in_name, e_line);
    if (length < e_line - VERSN)
        fail("%s: the program's %lu bytes end before its E_LINE (%lu), so no ZX81 could "
             "load it from a tape\n", in_name, length, e_line);
}

void tape_write_program(const char *in_name, const unsigned char *name,
                        unsigned name_length, unsigned long length)
{
    if (form != FORM_P)
        check_loadable(in_name, length);
    switch (form) {
    case FORM_P81:
        for (unsigned i = 0; i < name_length; i++)
            sink_byte(name[i] | (i + 1 == name_length ? NAME_END : 0));
        /* fall through */
    case FORM_P:
        for (unsigned long i = 0; i < length; i++)
            sink_byte(peek8(VERSN + (long)i));
        break;
    case FORM_TZX:
        tzx_program(name, name_length, length);
        break;
    default:
        written += wav_program(name, name_length, length, rate);
        break;
    }
}

void tape_write_end(void)
{
    if (form == FORM_WAV && written != planned)   // the caller's plan was not these programs
        fail("%s: the programs took %lu samples, not the %lu of the WAV's header\n",
             out_name, written, planned);
    if (form == FORM_WAV && (written & 1))
        sink_byte(0);   // a RIFF chunk has an even size
    sink_flush();
}

unsigned long tape_wav_samples(const unsigned char *name, unsigned name_length,
                               unsigned long length, unsigned long r)
{
    return wav_samples(name, name_length, length, r);
}
