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

int next_game(struct tape_program *p)
{
    clear_figures();
    forget_words();
    return tape_next(p);
}

void take_game(const struct tape_choice *c, struct tape_program *p)
{
    unsigned count = 0;
    while (next_game(p)) {
        count++;
        if (!tape_wanted(c, p))
            continue;   // a refused program that is not wanted stops nothing
        if (p->refused)
            tape_refuse(p);
        if (p->odd)
            tape_warn_odd(p);
        return;
    }
    tape_not_there(c, count);
}
