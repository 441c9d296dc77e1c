/* Finding files by a pattern of * and ?, as DOS does it. */
#ifndef ZANDRIFT_DOS_DOSFIND_H
#define ZANDRIFT_DOS_DOSFIND_H

#define DOS_FOUND_SIZE 13   /* an 8.3 name and its NUL */

/* The first (`first` set) or the next file that `pattern` matches, its name
   in `found`; 0 when there is none. */
int dos_find(const char *pattern, int first, char *found);

#endif
