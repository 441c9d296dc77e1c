// The options that shape the output.  Only the command line sets them.
#ifndef ZANDRIFT_BASE_FLAGS_H
#define ZANDRIFT_BASE_FLAGS_H

// What a run writes.
#define MODE_LISTING 0   // the text listing
#define MODE_JSON 1      // --json: the game as one JSON document
#define MODE_DOT 2       // --dot: the map of the connections for Graphviz
#define MODE_BASIC 3     // --basic: the whole BASIC program, any .P file
#define MODE_VARS 4      // --vars: every variable, any .P file
#define MODE_SCAN 5      // --scan: one line on each of many files
#define MODE_CHECK 6     // --check: what the game's data points at in vain
#define MODE_APPLY 7     // --apply: an edited export written into a .P file
#define MODE_CONVERT 8   // --convert: a program written as another tape form

extern int output_mode;                               // MODE_LISTING ...
extern int verbose;                                   // -v: comments on numbers
extern int skip_cond, skip_obj, skip_loc, skip_msg;   // -sc -so -sl -sm
extern int skip_conn, skip_voc, skip_sys, skip_word;  // -sn -sv -ss -sw

// Clears every flag.
void clear_flags(void);

#endif
