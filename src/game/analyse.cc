#include "analyse.h"

#include "../base/fail.h"
#include "../zx81/basic.h"
#include "../zx81/number.h"
#include "../zx81/snap.h"
#include "../zx81/vars.h"

#define LAST_MSG_LINE 8999
#define ROW_LAYOUT 2          // M$(rooms, exits): word and destination pairs

figure msgs_base;
figure msgs_count;
figure room_base;
figure room_count;
figure conn_format;
figure obj_count;
figure voc_format;
figure voc_base;
figure word_count;
figure carry;

void clear_figures(void)
{
    msgs_base = msgs_count = room_base = room_count = conn_format = 0;
    obj_count = voc_format = voc_base = word_count = carry = 0;
}

int packed_words(void)
{
    return voc_format == 0 || voc_format == 1;
}

int exit_rows(void)
{
    return conn_format == ROW_LAYOUT;
}

const char *words_layout(void)
{
    return packed_words() ? "packed" : "rows";
}

const char *exits_layout(void)
{
    return room_count == 0 ? "none" : exit_rows() ? "rows" : "directions";
}

// Dimension count and rows of the character array `letter`.
static void array_shape(int letter, figure *format, figure *rows)
{
    unsigned first = *rows;   // kept when only a string variable is found
    *format = FIG(get_array_dimensions(letter, &first));
    *rows = FIG(first);
}

static figure count_messages(void)
{
    if (msgs_base < room_base)
        return FIG((figure)(room_base - FIG(msgs_base + 1)) / 10);
    if (msgs_base > LAST_MSG_LINE)   // no message lines fit
        return 0;
    return FIG((LAST_MSG_LINE - msgs_base) / 10);
}

void analyse(void)
{
    long line = find_basic(MSGS_LINE);
    if (!line)
        fail("Cannot find BASIC line 4310\n");
    msgs_base = to_figure(peekf(line + MSGS_OFFSET));
    room_base = ROOM_BASE;
    array_shape('M', &conn_format, &room_count);
    msgs_count = count_messages();
    obj_count = to_figure(get_float('O'));
    array_shape('V', &voc_format, &word_count);
    if (packed_words())
        voc_base = FIG(peek16(SYS_D_FILE) - peek16(VOC_SIZE_WORD));
    line = find_basic(CARRY_LINE);
    if (line)
        carry = to_figure(peekf(line + CARRY_OFFSET));
}
