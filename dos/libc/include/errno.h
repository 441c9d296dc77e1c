/* Error numbers: DOS's own codes, and three for what DOS does not report. */
#ifndef ZANDRIFT_DOS_ERRNO_H
#define ZANDRIFT_DOS_ERRNO_H

extern int errno;

#define ENOENT 2      /* DOS: file not found */
#define EACCES 5      /* DOS: access denied */
#define EEXIST 0x50   /* DOS: the file exists */
#define ENOSPC 0x100  /* a write that DOS cut short: the disk is full */
#define EIO 0x101     /* any other failed read or write */
#define ENAMETOOLONG 0x102  /* a name longer than the program keeps */

#endif
