#include "format.h"

#include <stdint.h>
#include <string.h>

#include "jsonin.h"

static const char *const kind_names[KINDS] = {
    "document", "game", "table", "row", "word", "item", "operand", "object",
    "text", "line", "connection", "exit", "entry", "start", "object_word",
    "move",
};

// Every member the format has, by the kind of object that holds it, and
// whether --apply reads it.  A later member that is worked out from others
// goes in here as DERIVED.
#define M(in, role, name) { in, role, sizeof name - 1, name }

const struct member_rule member_rules[] = {
    M(IN_DOCUMENT, READ, "format"),
    M(IN_DOCUMENT, DERIVED, "program"),
    M(IN_DOCUMENT, DERIVED, "version"),
    M(IN_DOCUMENT, READ, "game"),
    M(IN_DOCUMENT, READ, "response"),
    M(IN_DOCUMENT, READ, "process"),
    M(IN_DOCUMENT, READ, "objects"),
    M(IN_DOCUMENT, READ, "locations"),
    M(IN_DOCUMENT, READ, "messages"),
    M(IN_DOCUMENT, READ, "connections"),
    M(IN_DOCUMENT, DERIVED, "moves"),         // from the tables' rows
    M(IN_DOCUMENT, READ, "vocabulary"),
    M(IN_DOCUMENT, READ, "start_positions"),
    M(IN_DOCUMENT, READ, "system_messages"),
    M(IN_DOCUMENT, READ, "object_words"),
    M(IN_DOCUMENT, READ, "failure"),
    M(IN_GAME, DERIVED, "locations"),         // rows of M$: the connections
    M(IN_GAME, DERIVED, "objects"),           // O: the objects
    M(IN_GAME, DERIVED, "words"),             // the vocabulary's entries
    M(IN_GAME, DERIVED, "messages"),          // from the message base
    M(IN_GAME, READ, "message_base"),         // checked: it is the game's
    M(IN_GAME, READ, "carry"),
    M(IN_GAME, DERIVED, "carry_address"),
    M(IN_GAME, READ, "vocabulary_layout"),    // checked: it is the game's
    M(IN_GAME, DERIVED, "vocabulary_address"),
    M(IN_GAME, READ, "connections_layout"),   // checked: it is the game's
    M(IN_TABLE, DERIVED, "address"),
    M(IN_TABLE, READ, "rows"),
    M(IN_ROW, DERIVED, "row"),                // its place
    M(IN_ROW, DERIVED, "address"),
    M(IN_ROW, READ, "text"),
    M(IN_ROW, READ, "words"),
    M(IN_ROW, READ, "conditions"),
    M(IN_ROW, READ, "actions"),
    M(IN_ROW, DERIVED, "cut"),                // from the text or the items
    M(IN_WORD, READ, "number"),
    M(IN_WORD, DERIVED, "word"),              // from the vocabulary
    M(IN_ITEM, DERIVED, "address"),
    M(IN_ITEM, READ, "code"),
    M(IN_ITEM, READ, "keyword"),
    M(IN_ITEM, READ, "operands"),
    M(IN_OPERAND, READ, "value"),
    M(IN_OPERAND, DERIVED, "names"),          // from the code
    M(IN_OBJECT, DERIVED, "number"),          // its place
    M(IN_OBJECT, DERIVED, "address"),
    M(IN_OBJECT, READ, "text"),
    M(IN_TEXT, READ, "number"),
    M(IN_TEXT, DERIVED, "address"),
    M(IN_TEXT, READ, "lines"),
    M(IN_LINE, READ, "number"),
    M(IN_LINE, DERIVED, "address"),
    M(IN_LINE, READ, "text"),
    M(IN_CONNECTION, DERIVED, "from"),        // its place
    M(IN_CONNECTION, DERIVED, "address"),
    M(IN_CONNECTION, READ, "text"),
    M(IN_CONNECTION, READ, "exits"),
    M(IN_EXIT, DERIVED, "address"),
    M(IN_EXIT, READ, "word"),
    M(IN_EXIT, READ, "to"),
    M(IN_ENTRY, READ, "number"),
    M(IN_ENTRY, READ, "word"),
    M(IN_ENTRY, DERIVED, "address"),
    M(IN_START, DERIVED, "object"),           // its place
    M(IN_START, DERIVED, "address"),
    M(IN_START, READ, "location"),
    M(IN_OBJECT_WORD, DERIVED, "address"),
    M(IN_OBJECT_WORD, READ, "text"),
    M(IN_OBJECT_WORD, READ, "word"),
    M(IN_OBJECT_WORD, READ, "object"),
    M(IN_MOVE, DERIVED, "table"),
    M(IN_MOVE, DERIVED, "row"),
    M(IN_MOVE, DERIVED, "address"),
    M(IN_MOVE, DERIVED, "from"),
    M(IN_MOVE, DERIVED, "to"),
    M(IN_MOVE, DERIVED, "conditions"),
};
#define MEMBERS (sizeof member_rules / sizeof member_rules[0])

static int same_name(const char *a, const char *b)
{
    unsigned long n = strlen(a);
    return n == strlen(b) && memcmp(a, b, n) == 0;
}

// The members of a kind by a hash of their names: the entry's index, or
// SLOT_EMPTY, or SLOT_SHARED where two names share it.
#define SLOTS 32
#define SLOT_EMPTY 255
#define SLOT_SHARED 254
static unsigned char slots[KINDS][SLOTS];
static unsigned char first_of[KINDS];   // each kind's first entry in the table
#define NAME_WORDS 3   // the longest member's name fits three words of eight bytes
static uint64_t names[MEMBERS][NAME_WORDS];   // each name padded with NULs
static int slotted;

static unsigned hash_of(const char *key, unsigned long len)
{
    return (unsigned)(len * 3 + (unsigned char)key[0] + 2 * (unsigned char)key[len - 1]) % SLOTS;
}

static void make_slots(void)
{
    memset(slots, SLOT_EMPTY, sizeof slots);
    for (unsigned i = 0; i < MEMBERS; i++) {
        char padded[8 * NAME_WORDS] = { 0 };   // a longer name is never met: a test says so
        memcpy(padded, member_rules[i].name,
               member_rules[i].len < sizeof padded ? member_rules[i].len : sizeof padded);
        for (int k = 0; k < NAME_WORDS; k++)
            names[i][k] = jin_word(padded + 8 * k);
    }
    for (unsigned i = MEMBERS; i-- > 0;)
        first_of[member_rules[i].in] = (unsigned char)i;
    for (unsigned i = 0; i < MEMBERS; i++) {
        unsigned char *slot = &slots[member_rules[i].in][hash_of(member_rules[i].name, member_rules[i].len)];
        *slot = (unsigned char)(*slot == SLOT_EMPTY ? i : SLOT_SHARED);
    }
    slotted = 1;
}


// Whether the key `key` of `len` bytes, from the reader (which has room to
// read past it), is member i's name.
static int is_member(unsigned i, const char *key, unsigned long len)
{
    if (member_rules[i].len != len || len > 8 * NAME_WORDS)
        return 0;
    for (unsigned long k = 0; k < NAME_WORDS; k++) {
        unsigned long bytes = len - 8 * k < 8 ? len - 8 * k : 8;
        uint64_t word = jin_word(key + 8 * k);
        if (bytes < 8)   // the key's own bytes, the first in memory the lowest
            word &= ((uint64_t)1 << (8 * bytes)) - 1;
        if (word != names[i][k])
            return 0;
        if (bytes < 8)
            return 1;
    }
    return 1;
}

int member_of(int in, const char *key, unsigned long len)
{
    unsigned slot;
    if (!slotted)
        make_slots();
    if (len == 0)
        return NO_MEMBER;
    slot = slots[in][hash_of(key, len)];
    if (slot < SLOT_SHARED)
        return is_member(slot, key, len) ? (int)slot : NO_MEMBER;
    for (unsigned i = first_of[in]; slot == SLOT_SHARED && i < MEMBERS && member_rules[i].in == in; i++)
        if (is_member(i, key, len))
            return (int)i;
    return NO_MEMBER;
}

int member_derived(const char *in, const char *member)
{
    char key[8 * NAME_WORDS + 8] = { 0 };   // member_of reads it a word at a time
    unsigned long n = strlen(member);
    if (n >= sizeof key - 8)
        return -1;
    memcpy(key, member, n);
    for (int k = 0; k < KINDS; k++)
        if (same_name(kind_names[k], in)) {
            int m = member_of(k, key, n);
            return m == NO_MEMBER ? -1 : member_rules[m].role == DERIVED;
        }
    return -1;
}

const char *member_named(const char *in, int k)
{
    for (unsigned i = 0; i < MEMBERS; i++)
        if (same_name(kind_names[member_rules[i].in], in) && k-- == 0)
            return member_rules[i].name;
    return 0;
}
