// The files a name on the command line stands for.  A shell has already
// expanded wildcards on Linux; the Windows program expands * and ? itself
// in the names of its input files (never in an option's value), with
// Windows's FindFirstFileW and FindNextFileW; the DOS program does so for
// --scan, with DOS's own find-first and find-next.
#ifndef ZANDRIFT_CLI_MATCHES_H
#define ZANDRIFT_CLI_MATCHES_H

#ifdef _WIN32
#define MATCH_NAME_SIZE 4096   // a folder and a found name, in UTF-8
#define LISTING_WILDCARDS 1    // the listing's one name is expanded too
#else
#define MATCH_NAME_SIZE 144    // a DOS path and a found 8.3 name, and the NUL
#define LISTING_WILDCARDS 0
#endif

struct match_cursor {
    const char *pattern;
    int state;   // 0 before the first, 1 while matching, 2 after the last
    void *find;  // Windows: the search
    char name[MATCH_NAME_SIZE];
};

void matches_first(struct match_cursor *c, const char *pattern);
// The next file the pattern matches, or 0 after the last.  A pattern with
// no wildcard, or one that matches nothing, stands for itself.
const char *matches_next(struct match_cursor *c);
// Ends the search before its last match.
void matches_end(struct match_cursor *c);

#endif
