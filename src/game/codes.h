// The condition and action codes of the tables A$ and C$: what each letter
// means, how much of a row it takes and what its operands name.  Every
// writer reads this one table.
#ifndef ZANDRIFT_GAME_CODES_H
#define ZANDRIFT_GAME_CODES_H

// The two lists of a row.
#define CONDITIONS 0
#define ACTIONS 1

// What an operand names.
#define NAMES_NOTHING 0
#define NAMES_LOCATION 1
#define NAMES_OBJECT 2
#define NAMES_MESSAGE 3
#define NAMES_COUNTER 4
#define NAMES_NUMBER 5

#define OPERAND_WIDTH 2     // digits of an operand in the row
#define READ_SECOND 0       // the second operand is read from the row
#define ANY_OPERAND -1      // a keyword that does not depend on the operand

struct code {
    char letter;
    const char *keyword;   // 0: an S action that no keyword names
    signed char select;    // the operand that picks this keyword, or ANY_OPERAND
    signed char width;     // characters of the row the item takes
    signed char shown;     // operands the item shows: 0, 1 or 2
    signed char second;    // READ_SECOND, or the second operand less the first
    signed char names[2];  // what each shown operand names
};

// The entry for `letter` in `list` (CONDITIONS or ACTIONS) with first
// operand `n`, or 0 when the letter is no code.
const struct code *find_code(int list, int letter, int n);

// The entries of `list`, in order, ended by one whose letter is 0.
const struct code *code_entries(int list);

// The name of what an operand names ("location" ...), or 0 for nothing.
const char *names_text(int names);

#endif
