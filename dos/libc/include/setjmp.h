/* The compiler's own setjmp: the program only ever longjmps with 1. */
#ifndef ZANDRIFT_DOS_SETJMP_H
#define ZANDRIFT_DOS_SETJMP_H

typedef void *jmp_buf[5];

#define setjmp(b) __builtin_setjmp(b)
#define longjmp(b, v) ((void)(v), __builtin_longjmp((b), 1))

#endif
