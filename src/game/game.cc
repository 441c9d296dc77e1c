#include "game.h"

#include "../zx81/image.h"
#include "analyse.h"
#include "words.h"

void clear_game(void)
{
    clear_image();
    clear_figures();
    forget_words();
}

int load_game(FILE *in, unsigned long *loaded)
{
    clear_figures();
    forget_words();
    return load_image(in, loaded);
}

struct tape_program game_tape;

int next_game(void)
{
    clear_figures();
    forget_words();
    return tape_next(&game_tape);
}

void take_game(const struct tape_choice *c)
{
    unsigned count = 0;
    while (next_game()) {
        count++;
        if (!tape_wanted(c, &game_tape))
            continue;   // a refused program that is not wanted stops nothing
        if (game_tape.refused)
            tape_refuse(&game_tape);
        if (game_tape.odd)
            tape_warn_odd(&game_tape);
        return;
    }
    tape_not_there(c, count);
}
