// The few string routines the program uses, and DOS's error texts.
#include <errno.h>
#include <string.h>

void *memcpy(void *to, const void *from, size_t n)
{
    char *t = (char *)to;
    const char *f = (const char *)from;
    while (n--)
        *t++ = *f++;
    return to;
}

void *memset(void *to, int c, size_t n)
{
    char *t = (char *)to;
    while (n--)
        *t++ = (char)c;
    return to;
}

int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    for (; n; n--, p++, q++)
        if (*p != *q)
            return *p - *q;
    return 0;
}

size_t strlen(const char *s)
{
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

char *strerror(int error)
{
    switch (error) {
    case 1: return (char *)"Invalid function";
    case ENOENT: return (char *)"File not found";
    case 3: return (char *)"Path not found";
    case 4: return (char *)"Too many open files";
    case EACCES: return (char *)"Access denied";
    case 6: return (char *)"Invalid handle";
    case 8: return (char *)"Not enough memory";
    case 15: return (char *)"Invalid drive";
    case 0x1D: return (char *)"Write fault";
    case 0x1E: return (char *)"Read fault";
    case 0x20: return (char *)"Sharing violation";
    case EEXIST: return (char *)"File exists";
    case ENOSPC: return (char *)"Disk full";
    case EIO: return (char *)"Input or output error";
    case ENAMETOOLONG: return (char *)"File name too long";
    default: return (char *)"Unknown error";
    }
}
