#ifndef ZANDRIFT_DOS_STRING_H
#define ZANDRIFT_DOS_STRING_H

#include <stddef.h>

void *memcpy(void *to, const void *from, size_t n);
void *memset(void *to, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
size_t strlen(const char *s);
char *strerror(int error);

#endif
