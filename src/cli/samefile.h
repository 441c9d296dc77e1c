// Whether two names lead to one file.
#ifndef ZANDRIFT_CLI_SAMEFILE_H
#define ZANDRIFT_CLI_SAMEFILE_H

// What a name leads to: an existing file, or the entry of a folder that
// writing to it would make.  It points into the name, which must stay as
// it is while the identity is used.
struct file_id {
    int exists;
#ifdef _WIN32
    unsigned long volume, index_high, index_low;
#else
    unsigned long long device, inode;   // the file's, or its folder's
    int folder_known;                   // when it does not exist
    unsigned long folder;               // the length of the folder part
#endif
    const char *name;
};

// Looks `name` up once.
void identify(const char *name, struct file_id *id);

// 1 when both are the same existing file, or when neither exists and both
// name the same entry of the same folder (writing to one would create the
// other).
int same_id(const struct file_id *a, const struct file_id *b);

// The same for two names.
int same_file(const char *a, const char *b);

#endif
