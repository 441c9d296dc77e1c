#include "tape_rom.h"

#include <cstring>
#include <stdexcept>

namespace zt {

namespace {

const uint64_t CLOCK = 3250000;
const unsigned WAIT_POLL = 68;      // BREAK-2: LD, IN, OUT, RRA, JR, RLA, RLA, JR, DJNZ
const unsigned WAIT_POLLS = 256;
const unsigned COUNT_SIGNAL = 50;   // COUNTER with the signal: back to TRAILER
const unsigned COUNT_QUIET = 51;    // COUNTER without it: DJNZ
const unsigned TRAILER = 26;
const uint8_t TIMER = 0x94;
const uint8_t TOO_SHORT = 0x56;
const unsigned VERSN = 16393, E_LINE = 16404;

struct Tape {
    const std::vector<int> &s;
    unsigned rate;
    int threshold;
    uint64_t t = 0;   // T-states from the start

    bool end() const { return t * rate / CLOCK >= s.size(); }
    bool signal() const
    {
        uint64_t i = t * rate / CLOCK;
        return i < s.size() && s[i] > threshold;
    }
};

enum { BYTE, TIMED_OUT, TAPE_ENDED };

// GET-BIT after the signal was seen: 1, 0, or -1 for no bit.
int get_bit(Tape &tape)
{
    uint8_t e = TIMER;
    unsigned b = TRAILER;
    for (;;) {
        e--;
        bool on = tape.signal();
        if (on) {
            tape.t += COUNT_SIGNAL;
            b = TRAILER;
            continue;
        }
        tape.t += COUNT_QUIET;
        if (--b == 0)
            break;
    }
    if (e & 0x80)
        return 1;
    return e >= TOO_SHORT ? -1 : 0;
}

// IN-BYTE: eight bits, most significant first.
int in_byte(Tape &tape, uint8_t *byte)
{
    unsigned c = 1;
    for (;;) {
        unsigned polls = 0;
        while (!tape.signal()) {
            tape.t += WAIT_POLL;
            if (tape.end())
                return TAPE_ENDED;
            if (++polls == WAIT_POLLS)
                return TIMED_OUT;
        }
        int bit = get_bit(tape);
        if (bit < 0)
            continue;
        c = c << 1 | (unsigned)bit;
        if (c & 0x100) {
            *byte = (uint8_t)c;
            return BYTE;
        }
    }
}

}  // namespace

RomLoad rom_load(const std::vector<int> &samples, unsigned rate, int threshold)
{
    Tape tape{samples, rate, threshold};
    RomLoad r;
    uint8_t byte;
    for (;;) {   // the name; waiting out starts it again
        int got = in_byte(tape, &byte);
        if (got == TAPE_ENDED)
            return r;
        if (got == TIMED_OUT) {
            r.name.clear();
            continue;
        }
        r.name.push_back(byte);
        if (byte & 0x80)
            break;
    }
    std::vector<uint8_t> memory(65536, 0);
    memory[E_LINE] = 0x80;
    memory[E_LINE + 1] = 0x41;   // a fresh machine's E_LINE, its high byte raised
    for (unsigned hl = VERSN;;) {
        if (in_byte(tape, &byte) != BYTE)
            return r;   // the machine resets
        memory[hl++] = byte;
        unsigned e_line = memory[E_LINE] | memory[E_LINE + 1] << 8;
        if (hl >= e_line || hl > 0xFFFF)
            break;
    }
    unsigned e_line = memory[E_LINE] | memory[E_LINE + 1] << 8;
    r.program.assign(memory.begin() + VERSN, memory.begin() + e_line);
    r.loaded = true;
    return r;
}

std::vector<int> wav_samples(const std::string &b, unsigned *rate)
{
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAV");
    unsigned bits = 0;
    size_t at = 12;
    auto le = [&](size_t i, int n) {
        unsigned v = 0;
        for (int k = n - 1; k >= 0; k--)
            v = v << 8 | (uint8_t)b[i + k];
        return v;
    };
    while (at + 8 <= b.size()) {
        unsigned size = le(at + 4, 4);
        if (b.compare(at, 4, "fmt ") == 0) {
            *rate = le(at + 12, 4);
            bits = le(at + 22, 2);
        } else if (b.compare(at, 4, "data") == 0) {
            std::vector<int> s;
            size_t end = std::min(b.size(), at + 8 + size);
            for (size_t i = at + 8; i + bits / 8 <= end; i += bits / 8)
                s.push_back(bits == 8 ? ((uint8_t)b[i] - 128) * 256 : (int16_t)le(i, 2));
            return s;
        }
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("a WAV without samples");
}

}  // namespace zt
