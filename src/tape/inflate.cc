#include "inflate.h"

#include "reader.h"

#define WINDOW 32768        // deflate's distances reach this far back
#define MAX_BITS 15         // the longest Huffman code
#define LENGTH_CODES 288    // literals, the block's end, lengths
#define DISTANCE_CODES 30
#define CODE_LENGTH_CODES 19
#define END_OF_BLOCK 256
#define ZLIB_DEFLATE 8      // the compression method of the zlib header
#define ZLIB_DICTIONARY 0x20
#define ADLER_BASE 65521UL

enum { AT_HEADER, AT_BLOCK, IN_STORED, IN_CODES, AT_TRAILER, AT_END };

struct huffman {
    short count[MAX_BITS + 1];   // codes of each length
    short symbol[LENGTH_CODES];  // the symbols, in the codes' order
};

static const short length_base[29] = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258,
};
static const unsigned char length_extra[29] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0,
};
static const unsigned short distance_base[DISTANCE_CODES] = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577,
};
static const unsigned char distance_extra[DISTANCE_CODES] = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13,
};
static const unsigned char code_length_order[CODE_LENGTH_CODES] = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15,
};

int inflate_damaged;

static unsigned char window[WINDOW];
static unsigned long wpos;             // bytes put out, the last WINDOW of them kept
static unsigned long in_left;          // compressed bytes not yet read
static unsigned long bitbuf;
static int bitcnt;
static int state, last_block;
static unsigned long stored_left, copy_left, copy_distance;
static struct huffman lencode, distcode;
static unsigned long adler_a, adler_b;

void inflate_start(unsigned long n)
{
    in_left = n;
    bitbuf = 0;
    bitcnt = 0;
    wpos = 0;
    state = AT_HEADER;
    last_block = 0;
    stored_left = copy_left = 0;
    inflate_damaged = 0;
    adler_a = 1;
    adler_b = 0;
}

void inflate_stop(void)
{
    skip_bytes(in_left);
    in_left = 0;
    state = AT_END;
}

static int damaged(void)
{
    inflate_damaged = 1;
    state = AT_END;
    return -1;
}

// `need` bits, the first in the lowest place; -1 past the stream's end.
static long bits(int need)
{
    while (bitcnt < need) {
        int b = in_left ? read_byte() : -1;
        if (b < 0)
            return -1;
        in_left--;
        bitbuf |= (unsigned long)b << bitcnt;
        bitcnt += 8;
    }
    long v = (long)(bitbuf & ((1UL << need) - 1));
    bitbuf >>= need;
    bitcnt -= need;
    return v;
}

// Builds a canonical code from `n` lengths; 0 when they make no code.
static int build(struct huffman *h, const unsigned char *length, int n)
{
    short offs[MAX_BITS + 1];
    for (int len = 0; len <= MAX_BITS; len++)
        h->count[len] = 0;
    for (int s = 0; s < n; s++)
        h->count[length[s]]++;
    int left = 1;
    for (int len = 1; len <= MAX_BITS; len++) {
        left = 2 * left - h->count[len];
        if (left < 0)
            return 0;   // more codes than the lengths allow
    }
    offs[1] = 0;
    for (int len = 1; len < MAX_BITS; len++)
        offs[len + 1] = (short)(offs[len] + h->count[len]);
    for (int s = 0; s < n; s++)
        if (length[s])
            h->symbol[offs[length[s]]++] = (short)s;
    return 1;
}

static int decode(const struct huffman *h)
{
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= MAX_BITS; len++) {
        long b = bits(1);
        if (b < 0)
            return -1;
        code |= (int)b;
        int count = h->count[len];
        if (code - count < first)
            return h->symbol[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

static int fixed_codes(void)
{
    unsigned char length[LENGTH_CODES];
    for (int s = 0; s < LENGTH_CODES; s++)
        length[s] = (unsigned char)(s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
    build(&lencode, length, LENGTH_CODES);
    for (int s = 0; s < DISTANCE_CODES; s++)
        length[s] = 5;
    build(&distcode, length, DISTANCE_CODES);
    return 1;
}

// The code lengths of a dynamic block, run-length coded by a code of their own.
static int dynamic_codes(void)
{
    unsigned char length[LENGTH_CODES + DISTANCE_CODES + 2] = { 0 };
    long nlen = bits(5), ndist = bits(5), ncode = bits(4);
    if (nlen < 0 || ndist < 0 || ncode < 0 || nlen + 257 > LENGTH_CODES - 2
        || ndist + 1 > DISTANCE_CODES)
        return 0;
    nlen += 257;
    ndist += 1;
    for (int i = 0; i < ncode + 4; i++) {
        long v = bits(3);
        if (v < 0)
            return 0;
        length[code_length_order[i]] = (unsigned char)v;
    }
    if (!build(&lencode, length, CODE_LENGTH_CODES))
        return 0;
    for (int i = 0; i < CODE_LENGTH_CODES; i++)
        length[i] = 0;
    int n = 0;
    while (n < nlen + ndist) {
        int sym = decode(&lencode);
        if (sym < 0)
            return 0;
        if (sym < 16) {
            length[n++] = (unsigned char)sym;
            continue;
        }
        int repeat = 0;
        long more = sym == 16 ? bits(2) : sym == 17 ? bits(3) : bits(7);
        if (more < 0 || (sym == 16 && n == 0))
            return 0;
        unsigned char v = sym == 16 ? length[n - 1] : 0;
        repeat = (int)more + (sym == 16 ? 3 : sym == 17 ? 3 : 11);
        if (n + repeat > nlen + ndist)
            return 0;
        while (repeat--)
            length[n++] = v;
    }
    if (length[END_OF_BLOCK] == 0 || !build(&lencode, length, (int)nlen))
        return 0;
    return build(&distcode, length + nlen, (int)ndist);
}

static int put(int byte)
{
    window[wpos++ % WINDOW] = (unsigned char)byte;
    adler_a = (adler_a + (unsigned)byte) % ADLER_BASE;
    adler_b = (adler_b + adler_a) % ADLER_BASE;
    return byte;
}

static int header(void)
{
    long cmf = bits(8), flg = bits(8);
    if (cmf < 0 || flg < 0 || (cmf & 15) != ZLIB_DEFLATE || (cmf * 256 + flg) % 31 != 0
        || (flg & ZLIB_DICTIONARY))
        return 0;
    state = AT_BLOCK;
    return 1;
}

static int block(void)
{
    if (last_block) {
        state = AT_TRAILER;
        return 1;
    }
    long head = bits(3);
    if (head < 0)
        return 0;
    last_block = (int)(head & 1);
    switch (head >> 1) {
    case 0: {
        bitbuf = 0;   // a stored block starts at a byte
        bitcnt = 0;
        long len = bits(16), nlen = bits(16);
        if (len < 0 || nlen < 0 || (len ^ 0xFFFF) != nlen)
            return 0;
        stored_left = (unsigned long)len;
        state = IN_STORED;
        return 1;
    }
    case 1:
        state = IN_CODES;
        return fixed_codes();
    case 2:
        state = IN_CODES;
        return dynamic_codes();
    default:
        return 0;
    }
}

// The Adler-32 of what was put out, after the last block, most significant byte first.
static int trailer(void)
{
    bitbuf >>= bitcnt & 7;
    bitcnt -= bitcnt & 7;
    unsigned long sum = 0;
    for (int i = 0; i < 4; i++) {
        long b = bits(8);
        if (b < 0)
            return 0;
        sum = sum << 8 | (unsigned long)b;
    }
    state = AT_END;
    return sum == (adler_b << 16 | adler_a);
}

// A literal, or a length and distance to copy; -1 when damaged.
static int codes(void)
{
    int sym = decode(&lencode);
    if (sym < 0 || sym > 285)
        return -1;
    if (sym < END_OF_BLOCK)
        return put(sym);
    if (sym == END_OF_BLOCK) {
        state = AT_BLOCK;
        return -2;
    }
    sym -= 257;
    long extra = bits(length_extra[sym]);
    int d = decode(&distcode);
    if (extra < 0 || d < 0 || d >= DISTANCE_CODES)
        return -1;
    long dextra = bits(distance_extra[d]);
    if (dextra < 0)
        return -1;
    copy_left = (unsigned long)(length_base[sym] + extra);
    copy_distance = distance_base[d] + (unsigned long)dextra;
    if (copy_distance > wpos)
        return -1;   // before the stream's start
    return -2;
}

int inflate_byte(void)
{
    for (;;) {
        if (copy_left) {
            copy_left--;
            return put(window[(wpos - copy_distance) % WINDOW]);
        }
        int r;
        switch (state) {
        case AT_HEADER:
            if (!header())
                return damaged();
            continue;
        case AT_BLOCK:
            if (!block())
                return damaged();
            continue;
        case IN_STORED:
            if (stored_left == 0) {
                state = AT_BLOCK;
                continue;
            }
            stored_left--;
            r = (int)bits(8);
            return r < 0 ? damaged() : put(r);
        case IN_CODES:
            r = codes();
            if (r == -1)
                return damaged();
            if (r >= 0)
                return r;
            continue;
        case AT_TRAILER:
            if (!trailer())
                return damaged();
            return -1;
        default:
            return -1;
        }
    }
}
