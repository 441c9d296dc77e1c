// The walk of a folder that --scan is given: its names in byte order, the
// files among them, and each folder among them walked in its place, in
// fixed buffers.  A symbolic link to a folder is not followed (so no walk
// loops); one to a file is the file.
#ifndef ZANDRIFT_CLI_WALK_H
#define ZANDRIFT_CLI_WALK_H

#include "../base/folder.h"

#define WALK_PATH_SIZE 4096       // a path and its NUL (Linux's PATH_MAX)
#define WALK_NAMES 16384          // the names of the folders walked at once
#define WALK_NAMES_SIZE 1048576   // their bytes, each with its NUL
#define WALK_DEPTH 64             // folders inside folders

// What the walk comes to next.
#define STEP_FILE 1      // a file to scan
#define STEP_SKIPPED 2   // a name that is not read: `kind` says what it names
#define STEP_FAILED 3    // a folder that cannot be read, or a name the walk
                         // cannot hold: `why` says which

struct walk_step {
    const char *path;   // the folder's path, a separator and the name
    int what;           // STEP_...
    int kind;           // PATH_...
    const char *why;    // STEP_FAILED: the reason, as a verdict
};

// Starts the walk of the folder `path`; 0 when the path is too long for
// the walk (WALK_PATH_SIZE), which then gives nothing.
int walk_begin(const char *path);

// The next step, or 0 after the last.  The path stays as it is until the
// next call.
int walk_next(struct walk_step *s);

#endif
