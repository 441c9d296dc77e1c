#include "places.h"

#include <string.h>

#include "../base/fmt.h"
#include "../game/codes.h"

static const char *const part_names[PARTS] = {
    "response", "process", "objects", "locations", "messages", "connections",
    "vocabulary", "start_positions", "system_messages", "object_words",
};

const char *edit_section(int part)
{
    return part_names[part];
}

void place_piece(char *out, const struct piece *p)
{
    int part = p->part;
    text_add(out, PLACE_SIZE, "%s%s%ld]", part_names[part],
             part == PART_RESPONSE || part == PART_PROCESS ? ".rows[" : "[",
             (long)p->index - 1);
    if (p->sub)
        text_add(out, PLACE_SIZE, ".lines[%ld]", (long)p->sub - 1);
}

const char *edit_place(int part, const struct piece *p, const char *what)
{
    static char place[PLACE_SIZE];
    place[0] = 0;
    place_piece(place, p);
    text_add(place, PLACE_SIZE, ".%s", what);
    if (part == PART_LOCATIONS || part == PART_MESSAGES || part == PART_SYSTEM)
        text_add(place, PLACE_SIZE, " (line %ld)", (long)p->number);
    return place;
}

const char *edit_item_place(const struct piece *p, const struct given_item *it,
                            const char *what)
{
    static char place[PLACE_SIZE];
    place[0] = 0;
    place_piece(place, p);
    text_add(place, PLACE_SIZE, "%s%ld]", p->part == PART_CONNECTIONS ? ".exits["
             : it->list == CONDITIONS ? ".conditions[" : ".actions[", (long)it->index - 1);
    if (what)
        text_add(place, PLACE_SIZE, ".%s", what);
    return place;
}

const char *edit_listed_place(const struct piece *p, int with_line)
{
    static const char *const listed[PARTS] = {
        "Response row ", "Process row ", "object ", "location ", "message ",
        "location ", "word ", "object ", "system message", "object word ",
    };
    static char place[PLACE_SIZE];
    unsigned long n;
    int part = p->part;
    text_fmt(place, PLACE_SIZE, "%s", listed[part]);
    if (part == PART_LOCATIONS || part == PART_MESSAGES)
        text_add(place, PLACE_SIZE, "%ld", (long)p->item);
    else if (part != PART_SYSTEM)
        text_add(place, PLACE_SIZE, "%ld", (long)(part == PART_VOCABULARY ? p->number : p->index));
    text_add(place, PLACE_SIZE, " (");
    place_piece(place, p);
    n = strlen(place);
    if (p->sub) {   // the line is named after it
        while (n > 1 && place[n - 1] != '.')
            n--;
        place[--n] = 0;
    }
    text_add(place, PLACE_SIZE, ")");
    if (with_line && (part == PART_LOCATIONS || part == PART_MESSAGES || part == PART_SYSTEM))
        text_add(place, PLACE_SIZE, ", line %ld", (long)p->number);
    return place;
}
