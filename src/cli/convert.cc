#include "convert.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"
#include "../base/openfile.h"
#include "../game/game.h"
#include "../tape/tapefile.h"
#include "../tape/tapeout.h"
#include "options.h"

// The tape's name for the program p: --name, its own, or the -o file's.
static unsigned tape_name_of(const struct tape_program *p, unsigned char *name)
{
    return choose_name(cmd.tape_name, p->name, p->name_length, cmd.output, name);
}

// The samples that the program in the image, p, takes in a WAV.
static unsigned long samples_of(const struct tape_program *p)
{
    unsigned char name[TAPE_NAME_MAX];
    unsigned n = tape_name_of(p, name);
    return tape_wav_samples(name, n, p->length, cmd.rate);
}

// Writes the program in the image, p.
static void write_program(const char *in_name, const struct tape_program *p)
{
    unsigned char name[TAPE_NAME_MAX];
    unsigned n = tape_name_of(p, name);
    tape_write_program(in_name, name, n, p->length);
}

// Opens the tape `name` for a pass over its programs.
static void open_tape(const char *name, FILE *given)
{
    FILE *in = open_input(name, given);
    if (!in)
        fail("%s: %s\n", name, strerror(errno ? errno : EIO));
    tape_open(in, name);
}

// The next program of the tape that the conversion takes; 0 after the
// last.  A refused one ends the run: every program taken is wanted.
static int next_taken(unsigned *count)
{
    while (next_game()) {
        ++*count;
        if (!tape_wanted(&cmd.choice, &game_tape))
            continue;
        if (game_tape.refused)
            tape_refuse(&game_tape);
        return 1;
    }
    return 0;
}

// --program all into a WAV: a first pass over the tape adds up the
// samples, which the WAV's header gives before any program.
static unsigned long plan_all(const char *name, FILE *given)
{
    unsigned long samples = 0;
    unsigned count = 0;
    if (given)
        fail("%s: a WAV of every program reads the tape twice, and this input "
             "can be read once\n", name);
    open_tape(name, 0);
    while (next_taken(&count))
        samples += samples_of(&game_tape);
    if (!samples)
        tape_none();
    close_input();
    return samples;
}

// Every program of the tape into the -o file.
static void convert_all(const char *name, FILE *given, int form)
{
    unsigned long samples = form == FORM_WAV ? plan_all(name, given) : 0;
    unsigned count = 0;
    open_tape(name, given);
    tape_file_begin(cmd.output, form, cmd.rate, samples);
    while (next_taken(&count)) {
        if (game_tape.odd)
            tape_warn_odd(&game_tape);
        write_program(name, &game_tape);
    }
    if (!count)
        tape_none();
    tape_file_end();
}

// The one program that --program names into the -o file.
static void convert_one(const char *name, FILE *given, int form)
{
    open_tape(name, given);
    take_game(&cmd.choice);
    tape_file_begin(cmd.output, form, cmd.rate,
                    form == FORM_WAV ? samples_of(&game_tape) : 0);
    write_program(name, &game_tape);
    tape_file_end();
}

int run_convert(const char *name, FILE *given)
{
    int form = tape_form(cmd.output ? cmd.output : "");
    if (!cmd.output) {
        say("--convert writes the form that -o's extension names: name the file "
            "with -o (.p, .81, .p81, .tzx or .wav)\n");
        return 1;
    }
    if (form == FORM_NONE) {
        say("%s: --convert writes .p, .81, .p81, .tzx or .wav files, by the -o "
            "file's extension\n", cmd.output);
        return 1;
    }
    if (cmd.choice.all && form == FORM_P) {
        say("%s: a .P file holds one program: --program all writes .p81, .tzx or "
            ".wav\n", cmd.output);
        return 1;
    }
    if (cmd.choice.all)
        convert_all(name, given, form);
    else
        convert_one(name, given, form);
    return 0;
}
