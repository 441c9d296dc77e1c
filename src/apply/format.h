// The members that the export's format has, by the kind of object that
// holds them, and which of them --apply reads: the others are derived,
// worked out from other members or from the game, and ignored.  One table
// in format.cc says it; a member that a later export adds goes in there.
#ifndef ZANDRIFT_APPLY_FORMAT_H
#define ZANDRIFT_APPLY_FORMAT_H

// The kinds of object in the document.
#define IN_DOCUMENT 0
#define IN_GAME 1
#define IN_TABLE 2
#define IN_ROW 3
#define IN_WORD 4          // a word number and the word shown beside it
#define IN_ITEM 5          // a condition or an action
#define IN_OPERAND 6
#define IN_OBJECT 7
#define IN_TEXT 8          // a location or a message
#define IN_LINE 9
#define IN_CONNECTION 10
#define IN_EXIT 11
#define IN_ENTRY 12        // of the vocabulary
#define IN_START 13
#define IN_OBJECT_WORD 14
#define IN_MOVE 15         // a move that a table row makes: all derived
#define KINDS 16

#define NO_MEMBER -1

#define READ 0      // the member is the edit
#define DERIVED 1   // worked out from other members or the game: ignored

struct member_rule {
    unsigned char in;     // the kind of object that holds it
    unsigned char role;   // READ or DERIVED
    unsigned char len;    // of the name
    const char *name;
};

extern const struct member_rule member_rules[];   // the table, in format.cc

// The member of an object of kind `in` whose name is the key `key` of
// `len` bytes, or NO_MEMBER.  The key's storage must have 24 bytes of room
// past its start: it is compared a word at a time.
int member_of(int in, const char *key, unsigned long len);
// A member's name, as the table has it; whether it is derived.
inline const char *member_name(int m)
{
    return member_rules[m].name;
}

inline int member_is_derived(int m)
{
    return member_rules[m].role == DERIVED;
}

// By names, for the tests: whether member `member` of the objects of kind
// `in` ("row", "item" ...) is derived, 1, or read, 0; -1 for a member that
// the format does not have.  And the name of their member k, or 0.
int member_derived(const char *in, const char *member);
const char *member_named(const char *in, int k);

#endif
