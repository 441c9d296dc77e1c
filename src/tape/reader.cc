#include "reader.h"

#include <errno.h>
#include <string.h>

#include "../base/fail.h"

const char *tape_name;
unsigned char reader_buf[READER_SIZE];
unsigned reader_pos, reader_end;
int reader_short;
int reader_error;

static FILE *tape_in;
static unsigned long taken;   // bytes of the file before reader_buf[0]
static int at_end;            // the file has given its last byte

void reader_open(FILE *in, const char *name)
{
    tape_in = in;
    tape_name = name;
    reader_pos = reader_end = 0;
    reader_short = 0;
    reader_error = 0;
    taken = 0;
    at_end = 0;
}

// reader_fill without the failure: a read error sets `reader_error` and
// ends the filling.
static unsigned fill(unsigned want)
{
    if (want > READER_SIZE)
        want = READER_SIZE;
    if (reader_end - reader_pos >= want || at_end || reader_error)
        return reader_end - reader_pos;
    for (unsigned i = reader_pos; i < reader_end; i++)   // the unread bytes first
        reader_buf[i - reader_pos] = reader_buf[i];
    taken += reader_pos;
    reader_end -= reader_pos;
    reader_pos = 0;
    while (reader_end < want && !at_end) {
        errno = 0;
        size_t n = fread(reader_buf + reader_end, 1, READER_SIZE - reader_end, tape_in);
        if (ferror(tape_in)) {
            reader_error = errno ? errno : EIO;
            break;
        }
        reader_end += (unsigned)n;
        at_end = n == 0;
    }
    return reader_end;
}

unsigned reader_peek(unsigned want)
{
    return fill(want);
}

unsigned reader_fill(unsigned want)
{
    unsigned n = fill(want);
    if (reader_error)
        fail("%s: %s\n", tape_name, strerror(reader_error));
    return n;
}

int read_byte(void)
{
    if (reader_pos == reader_end && reader_fill(1) == 0)
        return -1;
    return reader_buf[reader_pos++];
}

unsigned long read_le(int width)
{
    unsigned long v = 0;
    for (int i = 0; i < width; i++) {
        int b = read_byte();
        if (b < 0) {
            reader_short = 1;
            b = 0;
        }
        v |= (unsigned long)b << (8 * i);
    }
    return v;
}

unsigned long read_into(unsigned char *to, unsigned long n)
{
    unsigned long done = 0;
    while (done < n) {
        unsigned have = reader_fill(1);
        if (have == 0) {
            reader_short = 1;
            break;
        }
        unsigned k = n - done < have ? (unsigned)(n - done) : have;
        memcpy(to + done, reader_buf + reader_pos, k);
        reader_pos += k;
        done += k;
    }
    return done;
}

unsigned long skip_bytes(unsigned long n)
{
    unsigned long done = 0;
    while (done < n) {
        unsigned have = reader_fill(1);
        if (have == 0)
            break;
        unsigned k = n - done < have ? (unsigned)(n - done) : have;
        reader_pos += k;
        done += k;
    }
    return done;
}

unsigned long reader_offset(void)
{
    return taken + reader_pos;
}
