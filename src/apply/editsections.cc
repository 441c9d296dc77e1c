// The sections of an edited export and the document's object that holds
// them: the objects, the vocabulary, the start positions, the object words
// and the game's figures, and the sections read elsewhere called by name.
#include "editread.h"

#include <string.h>

#include "../base/fail.h"
#include "../base/fmt.h"
#include "../game/analyse.h"
#include "../game/exits.h"
#include "../game/words.h"
#include "format.h"
#include "places.h"

// Walks the edited export once, token by token, and turns its arrays into pieces, in the order
// met. read_document passes the members that are not derived to top_member, which sends a section
// to array_section or read_table and the game's figures to game_figures. The readers share one
// token stream, one path and the edits, so each must take exactly its own tokens and pop the
// object level it pushed.
#define FORMAT 1               // the export's format that this reads

static void object(int index, int kind)
{
    struct piece *p = new_piece(PART_OBJECTS, index);
    unsigned long seen = 0;
    doc_object_begin(kind, "an object");
    // The only member of an object that is read is its text, so the name needs no test; an object
    // without one passes here.
    while (doc_member(IN_OBJECT, &seen))
        text_of(p, "an object's text, a string");
    doc_path_pop();
}

static void entry(int index, int kind)
{
    struct piece *p = new_piece(PART_VOCABULARY, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "an entry of the vocabulary, an object");
    while ((m = doc_member(IN_ENTRY, &seen)) != 0) {
        if (m[0] == 'w') {
            text_of(p, "a word, a string");
            continue;
        }
        // The range follows how the game stores its words: 150 is taken when they are packed, but
        // refused when the number must fit two characters.
        p->number = (int32_t)(packed_words()
            ? doc_whole(0, WORD_MAX, "a word number from 0 to 255")
            : doc_whole(FIELD_LEAST, FIELD_MOST, "a word number that fits two "
                                                 "characters, from -9 to 99"));
        p->given |= GIVEN_NUMBER;
    }
    doc_path_pop();
    // The members may come in either order, so what is missing is known only once the object has
    // closed.
    if (!(p->given & GIVEN_NUMBER) || p->text == NO_TEXT)
        doc_bad_member("an entry needs its number and its word");
}

static void start(int index, int kind)
{
    struct piece *p = new_piece(PART_STARTS, index);
    unsigned long seen = 0;
    doc_object_begin(kind, "a start position, an object");
    while (doc_member(IN_START, &seen)) {
        p->number = (int32_t)doc_whole(WHOLE_LEAST, WHOLE_MOST, "a location, a whole "
                                       "number from -2147483648 to 2147483647");
        // Any 32-bit value is a valid location, so no number could mean "not given"; the flag says
        // it.
        p->given |= GIVEN_NUMBER;
    }
    doc_path_pop();
    if (!(p->given & GIVEN_NUMBER))
        doc_bad_member("a start position needs its location");
}

static void object_word(int index, int kind)
{
    struct piece *p = new_piece(PART_OBJECT_WORDS, index);
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(kind, "an object word, an object");
    while ((m = doc_member(IN_OBJECT_WORD, &seen)) != 0) {
        if (m[0] == 't') {
            text_of(p, "a row's text, a string");
        } else if (m[0] == 'w') {
            p->pair[0] = read_word_number(doc_next());
            // None of the three members is demanded; the flags record which halves of the pair
            // were given.
            p->given |= GIVEN_WORD;
        } else {
            p->pair[1] = (int32_t)doc_whole(FIELD_LEAST, FIELD_MOST, "an object number "
                                            "that fits two characters, from -9 to 99");
            p->given |= GIVEN_OBJECT;
        }
    }
    doc_path_pop();
}

// doc_element has already read an element's first token, so its kind is handed on and the readers
// must not fetch it again. It also pops the array's path level at the ']', which is why nothing is
// popped here.
static void array_section(int part)
{
    long k = 0;
    int kind;
    doc_array_begin("an array");
    while (doc_element(&kind, &k)) {
        // doc_element steps k before returning, so the first element has index 1 here, while
        // messages show it as [0].
        int index = (int)k;
        switch (part) {
        case PART_LOCATIONS:
        case PART_MESSAGES: read_block(part, index, kind); break;
        case PART_SYSTEM: file_line(read_line(part, index, 0, kind)); break;
        case PART_OBJECTS: object(index, kind); break;
        case PART_CONNECTIONS: read_connection(index, kind); break;
        case PART_VOCABULARY: entry(index, kind); break;
        case PART_STARTS: start(index, kind); break;
        default: object_word(index, kind); break;
        }
    }
}

// A layout of the game given by name must be the game's own.
static void layout(const char *own)
{
    doc_want(doc_next(), JIN_STRING, "a layout's name, a string");
    if (!doc_is(own)) {
        static char message[PLACE_SIZE];
        text_fmt(message, PLACE_SIZE, "the game's layout is %s, and --apply keeps a "
                 "game's layouts", own);
        doc_bad_member(message);
    }
}

static void game_figures(void)
{
    unsigned long seen = 0;
    const char *m;
    doc_object_begin(doc_next(), "the game's figures, an object");
    while ((m = doc_member(IN_GAME, &seen)) != 0) {
        // Two letters are needed to tell carry from connections_layout, which falls to the last
        // branch.
        if (m[0] == 'c' && m[1] == 'a') {
            edits.carry = doc_whole(WHOLE_LEAST, WHOLE_MOST, "a carrying capacity, a "
                                    "whole number");
            edits.has_carry = 1;
        } else if (m[0] == 'm') {
            // Compared as digits, not as a long, so a base of any size can be checked.
            if (!doc_is_figure(msgs_base, "a message base, a whole number")) {
                static char message[PLACE_SIZE];
                text_fmt(message, PLACE_SIZE, "the game's is %lu: --apply does not move "
                         "the messages, for the engine may reach their lines by number "
                         "elsewhere too", (unsigned long)msgs_base);
                doc_bad_member(message);
            }
        } else if (m[0] == 'v') {
            layout(words_layout());
        } else {
            layout(exits_layout());
        }
    }
    doc_path_pop();
}

static void section(int part)
{
    edits.present[part] = 1;
    // Taken before the first piece is made, so the section's pieces start there; an empty array
    // still counts as present.
    edits.first[part] = piece_count;
    if (part == PART_RESPONSE || part == PART_PROCESS)
        read_table(part);
    else
        array_section(part);
}

static int part_named(const char *name)
{
    // Equal lengths are required first, so a name that merely begins another does not match.
    for (int part = 0; part < PARTS; part++)
        if (strlen(name) == strlen(edit_section(part))
            && memcmp(name, edit_section(part), strlen(name)) == 0)
            return part;
    return -1;
}

// A name that is no section's is format, game or failure, as doc_member has already refused
// unknown ones.
static void top_member(const char *m, int *format)
{
    int part = part_named(m);
    if (part >= 0) {
        section(part);
    } else if (m[0] == 'g') {
        game_figures();
    } else if (m[0] == 'f' && m[1] == 'o') {
        *format = (int)doc_whole(FORMAT, FORMAT, "format 1, the one this program reads");
    } else {
        char message[FAIL_TEXT_SIZE];
        unsigned long n;
        doc_want(doc_next(), JIN_STRING, "the failure's message, a string");
        // A longer message is cut to leave room for the NUL.
        n = doc_reader.len < sizeof message - 1 ? doc_reader.len : sizeof message - 1;
        memcpy(message, doc_reader.text, n);
        message[n] = 0;
        fail("%s\n", message);   // the export ended with it
    }
}

void read_document(void)
{
    unsigned long seen = 0;
    const char *m;
    int format = 0;
    if (doc_next() != JIN_OBJECT)
        doc_bad("expected the document's object");
    // doc_member writes the current name into the top path level, so one must exist before the
    // loop; its empty key adds nothing to messages.
    doc_path_push("", 0);
    while ((m = doc_member(IN_DOCUMENT, &seen)) != 0)
        top_member(m, &format);
    doc_path_pop();
    // Only 1 is accepted as a format, so 0 means none was met; testing after the loop lets it
    // stand anywhere in the object.
    if (!format)
        doc_bad("the document says no format");
    if (doc_next() != JIN_END)
        doc_bad("expected nothing after the document");
}
