// The files a name on the command line stands for.  The shell, or the
// Windows run-time's start-up, has already expanded wildcards; the DOS
// program expands * and ? itself, with DOS's own find-first and find-next.
#ifndef ZANDRIFT_CLI_MATCHES_H
#define ZANDRIFT_CLI_MATCHES_H

#define MATCH_NAME_SIZE 144   // a DOS path and a found 8.3 name, and the NUL

struct match_cursor {
    const char *pattern;
    int state;   // 0 before the first, 1 while matching, 2 after the last
    char name[MATCH_NAME_SIZE];
};

void matches_first(struct match_cursor *c, const char *pattern);
// The next file the pattern matches, or 0 after the last.  A pattern with
// no wildcard, or one that matches nothing, stands for itself.
const char *matches_next(struct match_cursor *c);

#endif
