// The program area of the new image: the old lines in their order, the
// text lines the document gives in place of the old ones, the new ones in
// order of their numbers, and the packed vocabulary made anew at the end.
#ifndef ZANDRIFT_APPLY_NEWPROG_H
#define ZANDRIFT_APPLY_NEWPROG_H

// Lays out the program area at the new image's end; fails with one message
// on a line that cannot be written.
void new_program(void);

#endif
