#include "loader.h"

#include "../zx81/image.h"
#include "../zx81/snap.h"
#include "../zx81/vars.h"
#include "note.h"
#include "witness.h"

#define E_LINE 16404L

int load_state;
unsigned long load_need;

void load_begin(struct tape_program *p, unsigned number, int named)
{
    *p = tape_program();
    p->number = number;
    clear_image();
    load_state = named ? IN_NAME : IN_BODY;
    load_need = 0;
}

static const char *take_name(struct tape_program *p, int byte)
{
    if (p->name_length == TAPE_NAME_MAX)
        return "no name ends within 127 characters";
    p->name[p->name_length++] = (unsigned char)(byte & ~NAME_END);
    if (byte & NAME_END)
        load_state = IN_BODY;
    return 0;
}

const char *load_byte(struct tape_program *p, int byte)
{
    if (load_state == IN_NAME)
        return take_name(p, byte);
    if (p->length == LOAD_MAX)
        return 0;   // memory ends at 65535: a longer tail is not kept
    poke8(VERSN + (long)p->length++, byte);
    if (p->length == SYSVARS_THROUGH_E_LINE) {
        load_need = (unsigned long)peek16(E_LINE) - VERSN;
        if (peek16(E_LINE) < VERSN + SYSVARS_THROUGH_E_LINE)
            return "E_LINE lies inside the system variables";
    }
    if (load_need && p->length == load_need)
        load_state = PAST_END;
    return 0;
}

void load_stopped(const struct tape_program *p, char *into, unsigned size)
{
    if (load_state == IN_NAME)
        add_note(into, size, "the program stops inside its name");
    else if (!load_need)
        add_note(into, size, "the program stops after %lu bytes, before its E_LINE",
                 p->length);
    else
        add_note(into, size, "the program stops after %lu of its %lu bytes", p->length,
                 load_need);
}

void load_end(struct tape_program *p)
{
    open_vars();
    p->odd = witness(p->length);
}
