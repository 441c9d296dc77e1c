#include "places.h"

#include "../game/codes.h"

static const char *const part_names[PARTS] = {
    "response", "process", "objects", "locations", "messages", "connections",
    "vocabulary", "start_positions", "system_messages", "object_words",
};

// Appends `s` to `out` of PLACE_SIZE bytes at *n.
void place_put(char *out, unsigned long *n, const char *s)
{
    while (*s && *n + 1 < PLACE_SIZE)
        out[(*n)++] = *s++;
    out[*n] = 0;
}

void place_number(char *out, unsigned long *n, long v)
{
    char digits[24];
    int k = sizeof digits - 1;
    unsigned long m = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
    digits[k] = 0;
    do {
        digits[--k] = (char)('0' + m % 10);
        m /= 10;
    } while (m > 0 && k > 1);
    if (v < 0)
        digits[--k] = '-';
    place_put(out, n, digits + k);
}

const char *edit_section(int part)
{
    return part_names[part];
}

// "objects[3]", "messages[1].lines[0]" into `place` at *n.
void place_piece(char *place, unsigned long *n, const struct piece *p)
{
    int part = p->part;
    place_put(place, n, part_names[part]);
    place_put(place, n, part == PART_RESPONSE || part == PART_PROCESS ? ".rows[" : "[");
    place_number(place, n, p->index - 1);
    place_put(place, n, "]");
    if (p->sub) {
        place_put(place, n, ".lines[");
        place_number(place, n, p->sub - 1);
        place_put(place, n, "]");
    }
}

const char *edit_place(int part, const struct piece *p, const char *what)
{
    static char place[PLACE_SIZE];
    unsigned long n = 0;
    place[0] = 0;
    place_piece(place, &n, p);
    place_put(place, &n, ".");
    place_put(place, &n, what);
    if (part == PART_LOCATIONS || part == PART_MESSAGES || part == PART_SYSTEM) {
        place_put(place, &n, " (line ");
        place_number(place, &n, p->number);
        place_put(place, &n, ")");
    }
    return place;
}

const char *edit_item_place(const struct piece *p, const struct given_item *it,
                            const char *what)
{
    static char place[PLACE_SIZE];
    unsigned long n = 0;
    place[0] = 0;
    place_piece(place, &n, p);
    if (p->part == PART_CONNECTIONS)
        place_put(place, &n, ".exits[");
    else
        place_put(place, &n, it->list == CONDITIONS ? ".conditions[" : ".actions[");
    place_number(place, &n, it->index - 1);
    place_put(place, &n, "]");
    if (what) {
        place_put(place, &n, ".");
        place_put(place, &n, what);
    }
    return place;
}

const char *edit_listed_place(const struct piece *p, int with_line)
{
    static const char *const listed[PARTS] = {
        "Response row ", "Process row ", "object ", "location ", "message ",
        "location ", "word ", "object ", "system message", "object word ",
    };
    static char place[PLACE_SIZE];
    unsigned long n = 0;
    int part = p->part;
    place[0] = 0;
    place_put(place, &n, listed[part]);
    if (part == PART_LOCATIONS || part == PART_MESSAGES)
        place_number(place, &n, p->item);
    else if (part != PART_SYSTEM)
        place_number(place, &n, part == PART_VOCABULARY ? p->number : p->index);
    place_put(place, &n, " (");
    place_piece(place, &n, p);
    if (p->sub) {   // the line is named after it
        while (n > 1 && place[n - 1] != '.')
            n--;
        place[--n] = 0;
    }
    place_put(place, &n, ")");
    if (with_line && (part == PART_LOCATIONS || part == PART_MESSAGES || part == PART_SYSTEM)) {
        place_put(place, &n, ", line ");
        place_number(place, &n, p->number);
    }
    return place;
}
