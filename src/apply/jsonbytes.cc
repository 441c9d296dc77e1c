// The JSON reader's byte stream: the document a chunk at a time, what each
// byte is, and white space passed over with the line ends counted.
#include "jsontok.h"

#include <errno.h>

unsigned char byte_class[256];

void json_classify(void)
{
    for (int c = 0; c < 256; c++)
        byte_class[c] = (unsigned char)((c == ' ' || c == '\t' || c == '\n' || c == '\r'
                                         ? SPACE_BYTE : 0)
                                        | (c >= 0x20 && c < 0x80 && c != '"' && c != '\\'
                                           ? PLAIN_BYTE : 0)
                                        | (c >= '0' && c <= '9' ? DIGIT_BYTE : 0));
}

// Whether the chunk holds a byte to read, after reading the next chunk if
// it held none.  A short read is the end of the stream or its failure: no
// read follows it.
int json_fill(struct jin *j)
{
    if (!j->ended) {
        j->base += j->filled;
        j->at = 0;
        j->filled = fread(j->chunk, 1, JIN_CHUNK, j->f);
        j->chunk[j->filled] = 0;   // ends every scan of the fast path
        j->ended = j->filled < JIN_CHUNK;
        if (j->ended && ferror(j->f))
            j->read_error = errno ? errno : EIO;
    }
    if (j->at < j->filled)
        return 1;
    j->failed = j->read_error != 0;
    return 0;
}

// Past spaces, tabs and line ends, a chunk at a time: an indented
// document is mostly these.
void json_skip_spaces(struct jin *j)
{
    while (j->at < j->filled || json_fill(j)) {
        const unsigned char *p = (const unsigned char *)j->chunk + j->at;
        const unsigned char *end = (const unsigned char *)j->chunk + j->filled;
        while (p < end) {
            if (end - p >= 8) {
                unsigned n = spaces_at(p);
                p += n;
                if (n == 8)
                    continue;
            }
            if (p == end || !(byte_class[*p] & SPACE_BYTE))
                break;
            if (*p == '\n') {
                j->line++;
                j->line_start = j->base + (unsigned long)(p - j->chunk) + 1;
            }
            p++;
        }
        j->at = (unsigned long)(p - (const unsigned char *)j->chunk);
        if (p < end)
            return;
    }
}
