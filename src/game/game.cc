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
