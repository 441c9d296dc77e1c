// A DOS command tail split into arguments.
#ifndef ZANDRIFT_CLI_TAIL_H
#define ZANDRIFT_CLI_TAIL_H

#define TAIL_ARGS 28   // arguments DOS programs take from the tail

// Splits the text `tail` in place at white space (the blank and codes 9 to
// 13), without quoting or wildcards.  Fills argv[0] with `name` and argv[1..]
// with at most TAIL_ARGS arguments, the rest of the tail left out; a null
// follows the last.  Returns the argument count, argument 0 included.
int split_tail(char *tail, char *name, char **argv);

#endif
