// The members spelled out beside a row's text (a table row's words,
// conditions and actions, a connection's exits, an object word's word and
// object) against the text: where they say something else, the text is
// laid out anew from them.
#ifndef ZANDRIFT_APPLY_MEMBERS_H
#define ZANDRIFT_APPLY_MEMBERS_H

// Gives every row of the document the text it is to have.  A row whose
// text and members agree keeps its text, and one given by its members
// alone is laid out from them.  Where they disagree, the one that differs
// from the game's row at that place is the edit; where both do, the
// document is refused, naming both.  Fails, too, on members that cannot
// be laid out: a code and keyword that name different codes, an operand
// missing, a value that does not fit its field, a row longer than its
// array's.
void resolve_members(void);

#endif
