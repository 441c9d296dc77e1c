// The reading of an edited export, shared by its files: the document read
// member by member with the path of what is being read for the messages
// (edittoken.cc), the stores the pieces and items go into (edits.cc), and
// the readers of the sections (edittexts.cc, editrows.cc, editexits.cc,
// editsections.cc).  Only those files include this; the rest of --apply
// uses edits.h.
#ifndef ZANDRIFT_APPLY_EDITREAD_H
#define ZANDRIFT_APPLY_EDITREAD_H

#include "edits.h"
#include "format.h"
#include "jsonin.h"

#define FIELD_LEAST -9         // the least a field of two characters holds
#define FIELD_MOST 99          // and the most
#define WHOLE_LEAST (-2147483647L - 1)   // a piece's numbers are 32 bits
#define WHOLE_MOST 2147483647L

// {======== The document, member by member (edittoken.cc)

extern struct jin doc_reader;   // the document, read token by token: set by doc_open
extern const char *doc_name;    // its name in messages: set by doc_open

// Starts reading the document `f`, named `name`.  The caller sets
// doc_reader.fault with setjmp: a fault of the JSON leaves through it.
void doc_open(FILE *f, const char *name);

// The next token.
static inline int doc_next(void)
{
    return jin_read(&doc_reader);
}

// A fault of the document where its last token began; one of the member
// being read, named by its path; "expected WHAT, found SEEN" of that member.
[[noreturn]] void doc_bad(const char *what);
[[noreturn]] void doc_bad_member(const char *what);
[[noreturn]] void doc_bad_expected(const char *what, const char *seen);

// The kind of value the last token began, as a message names it.
const char *doc_found(int kind);

// The value of the member being read must be of kind `wanted`.
static inline void doc_want(int kind, int wanted, const char *what)
{
    if (kind != wanted)
        doc_bad_expected(what, doc_found(kind));
}

// Whether the key or string just read is `s`.
static inline int doc_is(const char *s)
{
    return doc_reader.len == strlen(s) && memcmp(doc_reader.text, s, doc_reader.len) == 0;
}


// The next member of the open object of kind `in` that is read, its name
// as the member table has it; 0 at the object's end.  A derived member is
// passed over; a member the format does not have, and one given twice, are
// refused.  `seen` keeps the members met in this object.
const char *doc_member(int in, unsigned long *seen);
// Starts on an object's members, whose '{' `kind` has been read; and on
// the document's, whose '{' has been checked.
void doc_object_begin(int kind, const char *what);
void doc_path_push(const char *key, long index);
// Ends an object's members, or an array's elements before its end.
void doc_path_pop(void);
// Starts on an array's elements: its '[' is next.
void doc_array_begin(const char *what);
// The next element of the open array, its first token read into *kind;
// 0 at the array's end.
int doc_element(int *kind, long *index);

// A whole number from `least` to `most`; `what` names such a number, with
// its range, for the message.  The same in every build: past 32 bits
// nothing fits.
long doc_whole(long least, long most, const char *what);
// Whether the next value is the whole number `v`, as the export writes a
// figure: compared as text, so that no build cuts it.
int doc_is_figure(unsigned long v, const char *what);

// }========

// {======== The stores (edits.cc)

extern long piece_count;   // the pieces stored: set by new_piece

// A string value into the text store, for piece `p`.
void text_of(struct piece *p, const char *what);
// A new piece of section `part`, at `index` in its array (from 0), and a
// new item of `list` at `index` in it; fail when the store is full.
struct piece *new_piece(int part, int index);
struct given_item *new_item(struct piece *p, int list, long index);
// Files the line `p` by its number; a line given twice must have one text.
void file_line(struct piece *p);
// Gives the lines from piece `first` on the number of the location or
// message they are the lines of, and files them.
void file_block(long first, long number);

// }========

// {======== The sections

// A line { "number": ..., "text": ... } of a text section, whose first
// token `kind` has been read (edittexts.cc).
struct piece *read_line(int part, int index, int sub, int kind);
// A location or message { "number": ..., "lines": [...] }.
void read_block(int part, int index, int kind);
// A word { "number": n }: its number, a field of two characters (editrows.cc).
int32_t read_word_number(int kind);
// A table: { "address": ..., "rows": [ ... ] }.
void read_table(int part);
// A connection: its exits, and in the rows layout its text (editexits.cc).
void read_connection(int index, int kind);
// The document's object and what follows it (editsections.cc).
void read_document(void);

// }========

#endif
