// Folders and what their names stand for, for the walk of a scan: the
// host's calls (opendir and lstat) or Windows's (FindFirstFileW and
// GetFileAttributesW), each in a small file of its own.  The DOS program
// walks no folder.
#ifndef ZANDRIFT_BASE_FOLDER_H
#define ZANDRIFT_BASE_FOLDER_H

#include <stdio.h>

#if defined(ZANDRIFT_DOS)
#define FOLDERS 0
#else
#define FOLDERS 1
#endif

#ifdef _WIN32
#define FOLDER_NAME_SIZE 1024   // a name of 255 UTF-16 units, in UTF-8, and the NUL
#define PATH_SEPARATOR '\\'
#else
#define FOLDER_NAME_SIZE 256    // a name of 255 bytes and the NUL
#define PATH_SEPARATOR '/'
#endif

// What a path names.
#define PATH_MISSING 0       // nothing, or nothing that can be looked at: errno says why
#define PATH_FILE 1          // a regular file, or a symbolic link to one
#define PATH_FOLDER 2        // a folder
#define PATH_LINKED_FOLDER 3 // a symbolic link (a reparse point) to a folder
#define PATH_FIFO 4          // a FIFO
#define PATH_DEVICE 5        // a device
#define PATH_OTHER 6         // a socket, or anything else

// What `path` names; a symbolic link that is the path's last part is
// followed only when `follow` is 1, and then a link to a folder is the
// folder.
int path_kind(const char *path, int follow);

// One folder's names, read one by one in the order the system gives them.
struct folder {
    void *handle;                  // the open folder, or 0
    int given;                     // Windows: the first name is found, not yet given
    char name[FOLDER_NAME_SIZE];   // Windows: the name given
};

// Opens the folder `path`; 0, with errno set, when it will not open.
int folder_open(struct folder *f, const char *path);
// The next name in it but "." and "..", or 0 after the last.
const char *folder_next(struct folder *f);
void folder_close(struct folder *f);

// Opens `path` for reading as raw bytes only when it is a regular file,
// in a way that cannot wait on a FIFO put in its place; 0, with errno set,
// when it will not open, and *`kind` (PATH_...) saying what it is when it
// is no regular file.
FILE *open_regular(const char *path, int *kind);

#endif
