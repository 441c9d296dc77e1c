// Every entry of the variables area of any .P file, with its values.
#ifndef ZANDRIFT_EXPORT_VARSLIST_H
#define ZANDRIFT_EXPORT_VARSLIST_H

#define KIND_FIELD 12   // the kind of an entry, padded

// Writes every entry, in order, each with its address, kind and name, and
// its value, text, elements or rows; numbers as the ZX81 PRINTs them.
// Fails with a message saying why when the walk meets a damaged entry.
void export_vars(void);

#endif
