#include "image.h"

#include "basic.h"
#include "charset.h"
#include "snap.h"
#include "vars.h"

void clear_image(void)
{
    clear_snap();
    forget_lines();
    open_vars();
    inverse = 0;
}

int load_image(FILE *in, unsigned long *loaded)
{
    int err;
    clear_image();
    err = load_snap(in, loaded);
    open_vars();
    return err;
}
