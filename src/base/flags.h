// The options that shape the output.  Only the command line sets them.
#ifndef ZANDRIFT_BASE_FLAGS_H
#define ZANDRIFT_BASE_FLAGS_H

extern int verbose;                                   // -v: comments on numbers
extern int skip_cond, skip_obj, skip_loc, skip_msg;   // -sc -so -sl -sm
extern int skip_conn, skip_voc, skip_sys, skip_word;  // -sn -sv -ss -sw

// Clears every flag.
void clear_flags(void);

#endif
