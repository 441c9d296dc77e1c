/* DOS has no inodes: a file is known by its drive and its full name, as
   DOS's TRUENAME gives it: stat gives the drive as st_dev and a 64-bit
   hash of the full name as st_ino. */
#ifndef ZANDRIFT_DOS_SYS_STAT_H
#define ZANDRIFT_DOS_SYS_STAT_H

struct stat {
    unsigned st_dev;
    unsigned long long st_ino;
};

int stat(const char *name, struct stat *st);

#endif
