// Whether two names lead to one existing file.
#ifndef ZANDRIFT_CLI_SAMEFILE_H
#define ZANDRIFT_CLI_SAMEFILE_H

// 1 when both names exist and are the same file (device and inode).
int same_file(const char *a, const char *b);

#endif
