// Whether two names lead to one file.
#ifndef ZANDRIFT_CLI_SAMEFILE_H
#define ZANDRIFT_CLI_SAMEFILE_H

// 1 when both names are the same existing file, or when neither exists and
// both name the same entry of the same folder (writing to one would create
// the other).
int same_file(const char *a, const char *b);

#endif
