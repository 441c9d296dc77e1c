// The listing's columns and indents, counted from 0.
#ifndef ZANDRIFT_LISTING_LAYOUT_H
#define ZANDRIFT_LISTING_LAYOUT_H

#define TEXT_INDENT 6          // an item's text under its header
#define COMMENT_COLUMN 44      // the ";" of a verbose comment
#define EXIT_COMMENT_COLUMN 28 // the same in the connections
#define WORD_FIELD 4           // a word as the listing shows it
#define NO_WORD "_   "         // a word column for word number 0

// The condition tables.
#define ITEM_INDENT 20         // an item's keyword
#define ACTIONS_INDENT 17      // "Actions:", under "Conditions:"
#define KEYWORD_FIELD 8        // a keyword with operands, padded
#define OPERAND_FIELD 3        // "%3d"
#define OPERAND_GAP 2          // between two operands
#define NO_WORDS "_    _   "   // the word columns of a C$ row

// The connections.
#define EXIT_INDENT 6          // an exit line's word
#define EXIT_LINE 17           // an exit line: word, " to " and "%3d"

#endif
