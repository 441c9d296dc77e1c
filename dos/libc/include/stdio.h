/* The DOS program's streams: files through int 21h, text streams writing
   each "\n" as CR LF.  Only what the program uses. */
#ifndef ZANDRIFT_DOS_STDIO_H
#define ZANDRIFT_DOS_STDIO_H

#include <stdarg.h>
#include <stddef.h>

#define EOF (-1)
#define BUFSIZ 512

typedef struct dos_file FILE;

extern FILE *stdout;
extern FILE *stderr;

FILE *fopen(const char *name, const char *mode);
size_t fread(void *buf, size_t size, size_t count, FILE *f);
size_t fwrite(const void *buf, size_t size, size_t count, FILE *f);
int fclose(FILE *f);
int fflush(FILE *f);
int ferror(FILE *f);
int remove(const char *name);
int rename(const char *from, const char *to);
int fprintf(FILE *f, const char *fmt, ...);
int vfprintf(FILE *f, const char *fmt, va_list ap);

#endif
