// The findings of a check, one line each: the file, the address, what.
#ifndef ZANDRIFT_EXPORT_CHECK_H
#define ZANDRIFT_EXPORT_CHECK_H

// Writes every finding of the loaded game in the order of their addresses,
// each line beginning with `name` and the address.  Returns 1 when
// anything is reported, warning or note, else 0.
int export_check(const char *name);

#endif
