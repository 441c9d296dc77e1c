#include "choice.h"

#include "reader.h"

int tape_wanted(const struct tape_choice *c, const struct tape_program *p)
{
    if (c->all)
        return 1;
    if (c->name)
        return name_is(p->name, p->name_length, c->name);
    return p->number == (c->number ? c->number : 1);
}

void tape_not_there(const struct tape_choice *c, unsigned count)
{
    const char *programs = count == 1 ? "program" : "programs";
    if (!count)
        tape_none();
    if (c->name)
        fail("%s: no program is named %s (it holds %u %s)\n", tape_name, c->name,
             count, programs);
    fail("%s: there is no program %u: it holds %u %s\n", tape_name, c->number, count,
         programs);
}
