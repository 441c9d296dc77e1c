#include "tzx.h"

#include "csw.h"
#include "decode.h"
#include "loader.h"
#include "note.h"
#include "reader.h"
#include "wav.h"

#define ID_DIRECT 0x15
#define ID_CSW 0x18
#define ID_GENERAL 0x19
#define CLOCK 3500000UL       // TZX lengths are in cycles of 3.5 MHz
#define DIRECT_LEVEL 16000    // a direct recording's samples: plus or minus this
#define DIRECT_HEAD 8         // cycles a sample, pause, bits of the last byte, length
#define CSW_HEAD 10           // pause, rate, compression, pulses
#define GENERAL_HEAD 14       // pause, then the counts of the pilot and the data
#define OLD_GENERAL_FIXED 11  // the older layout's fields around its two tables
#define ZERO_PULSES 4         // the ZX81's 0 and 1
#define ONE_PULSES 9
#define ALPHABET_MAX 256      // an alphabet size of 0 stands for 256

enum { NONE, DIRECT, CSW };

// How the length of every other block is found: after its fixed part of
// `fixed` bytes, `width` bytes at `at` times `scale` are what follows.
struct layout {
    unsigned char id, fixed, at, width, scale;
};
static const struct layout layouts[] = {
    { 0x10, 4, 2, 2, 1 },     // standard speed data: pause, length
    { 0x11, 18, 15, 3, 1 },   // turbo speed data
    { 0x12, 4, 0, 0, 0 },     // pure tone
    { 0x13, 1, 0, 1, 2 },     // pulse sequence: a count of 2-byte pulses
    { 0x14, 10, 7, 3, 1 },    // pure data
    { 0x20, 2, 0, 0, 0 },     // pause
    { 0x21, 1, 0, 1, 1 },     // group start: its name
    { 0x22, 0, 0, 0, 0 },     // group end
    { 0x23, 2, 0, 0, 0 },     // jump
    { 0x24, 2, 0, 0, 0 },     // loop start
    { 0x25, 0, 0, 0, 0 },     // loop end
    { 0x26, 2, 0, 2, 2 },     // call sequence: a count of 2-byte offsets
    { 0x27, 0, 0, 0, 0 },     // return
    { 0x28, 2, 0, 2, 1 },     // select block
    { 0x30, 1, 0, 1, 1 },     // text description
    { 0x31, 2, 1, 1, 1 },     // message: time, length
    { 0x32, 2, 0, 2, 1 },     // archive info
    { 0x33, 1, 0, 1, 3 },     // hardware type: a count of 3-byte entries
    { 0x34, 8, 0, 0, 0 },     // emulation info
    { 0x35, 20, 16, 4, 1 },   // custom info: a 16-byte name, a length
    { 0x40, 4, 1, 3, 1 },     // snapshot
    { 0x5A, 9, 0, 0, 0 },     // glue, where two files were joined
};
#define LAYOUT_FIXED_MAX 20

static unsigned block;            // the block being read, from 1
static int recording;             // NONE, or the kind of recording being decoded
static unsigned long left;        // its bytes not yet read
#if TAPE_RECORDINGS
static int direct_byte, direct_bits, last_bits;
#endif

// The bytes of a block 0x19: its first ones kept, to be read in either layout.
static unsigned char head[GENERAL_HEAD];
static unsigned head_n, head_at;

void tzx_open(void)
{
    skip_bytes(TZX_HEADER_SIZE);
    block = 0;
    recording = NONE;
}

static unsigned long le(const unsigned char *p, int width)
{
    unsigned long v = 0;
    for (int i = width - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return v;
}

static void pass_block(int id)
{
    unsigned char fixed[LAYOUT_FIXED_MAX];
    for (unsigned i = 0; i < sizeof layouts / sizeof layouts[0]; i++) {
        const struct layout *l = &layouts[i];
        if (l->id != id)
            continue;
        read_into(fixed, l->fixed);
        skip_bytes(l->width ? le(fixed + l->at, l->width) * l->scale : 0);
        return;
    }
    skip_bytes(read_le(4));   // a block after 1.10 begins with its length
}

static void where(void)
{
    tape_where[0] = 0;
    add_note(tape_where, WHERE_SIZE, "%s: block %u", tape_name, block);
}

// ---- Block 0x19: a ZX81 program as symbols

// The block's next byte: from its head, then from the tape; -1 at its end.
static int next_byte(void)
{
    if (head_at < head_n)
        return head[head_at++];
    if (left == 0)
        return -1;
    left--;
    return read_byte();
}

static unsigned long next_le(int width)
{
    unsigned long v = 0;
    for (int i = 0; i < width; i++) {
        int b = next_byte();
        v |= (unsigned long)(b < 0 ? 0 : b) << (8 * i);
    }
    return v;
}

// A symbol's pulses: its lengths up to the first zero, two to a pulse.
static unsigned symbol_pulses(unsigned lengths)
{
    unsigned n = 0, ended = 0;
    for (unsigned i = 0; i < lengths; i++) {
        unsigned long len = next_le(2);
        ended |= len == 0;
        n += !ended;
    }
    return (n + 1) / 2;
}

// Reads an alphabet of `count` symbols of `lengths` pulse lengths each
// (each after a flag byte when `flags`); returns which symbol is the
// ZX81's 1 (9 pulses) when the other is its 0 (4 pulses), else -1.
static int zx81_alphabet(unsigned count, unsigned lengths, int flags)
{
    unsigned pulses[2] = { 0, 0 };
    for (unsigned s = 0; s < count; s++) {
        if (flags)
            next_byte();
        unsigned n = symbol_pulses(lengths);
        if (s < 2)
            pulses[s] = n;
    }
    if (count != 2)
        return -1;
    if (pulses[0] == ZERO_PULSES && pulses[1] == ONE_PULSES)
        return 1;
    if (pulses[0] == ONE_PULSES && pulses[1] == ZERO_PULSES)
        return 0;
    return -1;
}

// The program in the block's `bytes` data bytes, 8 symbols to a byte.
static int general_program(struct tape_program *p, unsigned number, unsigned long bytes,
                           int one)
{
    unsigned char flip = one ? 0 : 0xFF;   // the 9-pulse symbol is the 1
    load_begin(p, number, 1);
    for (unsigned long i = 0; i < bytes; i++) {
        int b = next_byte();
        if (b < 0)
            break;
        const char *why = load_byte(p, (b ^ flip) & 0xFF);
        if (why) {
            p->refused = 1;
            add_note(p->trouble, TROUBLE_SIZE, "%s: %s", tape_where, why);
            return 1;
        }
    }
    if (load_state != PAST_END) {
        p->refused = 1;
        add_note(p->trouble, TROUBLE_SIZE, "%s: ", tape_where);
        load_stopped(p, p->trouble, TROUBLE_SIZE);
        return 1;
    }
    load_end(p);
    return 1;
}

static unsigned alphabet(unsigned char n)
{
    return n ? n : ALPHABET_MAX;
}

// Whether the head is a 1.20 block of `size` bytes: its counts add up.
static int layout_120(unsigned long size)
{
    unsigned long totp = le(head + 2, 4), totd = le(head + 8, 4);
    unsigned long asp = alphabet(head[7]), asd = alphabet(head[13]);
    unsigned long need = GENERAL_HEAD;
    if (totp > size || totd / 8 > size)
        return 0;
    if (totp)
        need += (2UL * head[6] + 1) * asp + 3 * totp;
    if (totd) {
        unsigned bits = 0;
        while ((1UL << bits) < asd)
            bits++;
        need += (2UL * head[12] + 1) * asd + (bits * totd + 7) / 8;
    }
    return need == size;
}

static int general_120(struct tape_program *p, unsigned number)
{
    unsigned long totp = le(head + 2, 4), totd = le(head + 8, 4);
    head_at = GENERAL_HEAD;
    if (totp) {   // a pilot and sync: no ZX81 sends one, but pass it over
        for (unsigned long s = 0; s < alphabet(head[7]); s++)
            for (unsigned k = 0; k < 2U * head[6] + 1; k++)
                next_byte();
        for (unsigned long k = 0; k < 3 * totp; k++)
            next_byte();
    }
    int one = totd ? zx81_alphabet(alphabet(head[13]), head[12], 1) : -1;
    return one >= 0 && general_program(p, number, totd / 8, one);
}

// The older layout: flags, a pilot and sync that a ZX81 block leaves
// empty, then the table of `np` lengths for each of `as` symbols, the bits
// of the last byte, the pause, and the data bytes.
static int general_old(struct tape_program *p, unsigned number, unsigned long size)
{
    head_at = 0;
    int flags = next_byte();
    next_le(4);   // the pilot's pulse length and count
    unsigned ns = (unsigned)next_byte();
    if (flags < 0 || flags > 1 || (int)ns < 0)
        return 0;
    for (unsigned i = 0; i < ns; i++)
        next_le(2);
    unsigned np = (unsigned)next_byte(), as = (unsigned)next_byte();
    unsigned long fixed = OLD_GENERAL_FIXED + 2UL * (ns + np * as);
    if (size < fixed || np > 255 || as > 255)
        return 0;
    int one = zx81_alphabet(as, np, 0);
    int used = next_byte();
    next_le(2);   // the pause
    unsigned long bytes = size - fixed;
    if (used >= 1 && used <= 7 && bytes)
        bytes--;   // a last byte of a few bits holds no byte of the program
    return one >= 0 && general_program(p, number, bytes, one);
}

#define GENERAL_MOST 0x1000000UL   // far more than a ZX81 program's bits need

static int general(struct tape_program *p, unsigned number)
{
    unsigned long size = read_le(4);
    if (size > GENERAL_MOST) {   // no ZX81's: and its counts would overflow
        skip_bytes(size);
        return 0;
    }
    head_n = (unsigned)read_into(head, size < GENERAL_HEAD ? size : GENERAL_HEAD);
    head_at = 0;
    left = size - head_n;
    int found = head_n == GENERAL_HEAD && layout_120(size) ? general_120(p, number)
                                                           : general_old(p, number, size);
    head_n = head_at = 0;
    skip_bytes(left);
    return found;
}

// ---- Blocks 0x15 and 0x18: recordings
#if TAPE_RECORDINGS

unsigned tzx_frames(short *s, unsigned n)
{
    if (recording == CSW)
        return csw_frames(s, n);
    unsigned k = 0;
    while (k < n) {
        if (direct_bits == 0) {
            if (left == 0)
                break;
            direct_byte = read_byte();
            if (direct_byte < 0)
                break;
            direct_bits = --left == 0 && last_bits >= 1 && last_bits <= 7 ? last_bits : 8;
        }
        s[k++] = (short)(direct_byte & 0x80 ? DIRECT_LEVEL : -DIRECT_LEVEL);
        direct_byte <<= 1;
        direct_bits--;
    }
    return k;
}

static void start_direct(void)
{
    unsigned char h[DIRECT_HEAD];
    read_into(h, DIRECT_HEAD);
    unsigned long cycles = le(h, 2);
    left = le(h + 5, 3);
    last_bits = h[4];
    direct_bits = 0;
    if (cycles == 0 || CLOCK / cycles < WAV_RATE_MIN) {
        skip_bytes(left);   // too slow to hold the ZX81's pulses
        return;
    }
    recording = DIRECT;
    decode_open(SOURCE_TZX, 1, CLOCK / cycles);
}

static void start_csw(void)
{
    unsigned char h[CSW_HEAD];
    unsigned long size = read_le(4);
    unsigned long data = size - read_into(h, size < CSW_HEAD ? size : CSW_HEAD);
    unsigned long rate = le(h + 2, 3);
    int kind = h[5];
    if (size < CSW_HEAD || rate < WAV_RATE_MIN || (kind != CSW_RLE && kind != CSW_Z_RLE)) {
        skip_bytes(data);
        return;
    }
    csw_start(data, kind, rate);
    recording = CSW;
    decode_open(SOURCE_TZX, 1, csw_rate);
}

static void stop_recording(void)
{
    if (recording == CSW)
        csw_stop();
    else
        skip_bytes(left);
    recording = NONE;
}

static void start_recording(int id)
{
    if (id == ID_DIRECT)
        start_direct();
    else
        start_csw();
}

// The program that the recording being decoded holds next; 0 when it
// holds no more (or none is being decoded).
static int recorded(struct tape_program *p, unsigned number)
{
    if (recording == NONE)
        return 0;
    if (decode_next(p, number))
        return 1;
    stop_recording();
    return 0;
}
#else
static void start_recording(int)
{
    fail("%s: a recording, which the DOS program does not read\n", tape_where);
}

static int recorded(struct tape_program *, unsigned)
{
    return 0;
}
#endif

int tzx_next(struct tape_program *p, unsigned number)
{
    for (;;) {
        if (recorded(p, number))
            return 1;
        int id = read_byte();
        if (id < 0)
            return 0;
        block++;
        where();
        if (id == ID_GENERAL && general(p, number))
            return 1;
        if (id == ID_DIRECT || id == ID_CSW)
            start_recording(id);
        else if (id != ID_GENERAL)
            pass_block(id);
    }
}
