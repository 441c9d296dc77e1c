#include "flags.h"

int output_mode;
int verbose;
int skip_cond, skip_obj, skip_loc, skip_msg;
int skip_conn, skip_voc, skip_sys, skip_word;

void clear_flags(void)
{
    output_mode = MODE_LISTING;
    verbose = 0;
    skip_cond = skip_obj = skip_loc = skip_msg = 0;
    skip_conn = skip_voc = skip_sys = skip_word = 0;
}
