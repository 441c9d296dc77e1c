// A model of the ZX81 ROM's LOAD "": its loops and their T-states at
// 3.25 MHz, fed a recording through a plain level threshold, as a check
// of the tapes the program writes that does not use the program's reader.
//
// IN-BYTE waits for the tape signal, polling every 68 T-states, 256 times;
// then GET-BIT counts down E from 148 once per 50 or 51 T-states for as
// long as the signal keeps coming back within 26 polls.  E wrapped past 0
// (a long burst) is a 1, E below 86 a 0, anything else is no bit and the
// wait begins again.  Waiting out while the name comes in starts the name
// again; waiting out inside the program resets the machine.  The program
// is loaded from VERSN until the address reaches E_LINE, which is loaded
// among the system variables (its high byte raised by one beforehand, as
// the ROM does, so that it cannot end the load early).
#ifndef ZANDRIFT_TESTS_TAPE_ROM_H
#define ZANDRIFT_TESTS_TAPE_ROM_H

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

struct RomLoad {
    bool loaded = false;            // false: the machine was reset, or the tape ran out
    std::vector<uint8_t> name;      // as sent, the last character with bit 7 set
    std::vector<uint8_t> program;   // memory from VERSN up to E_LINE - 1
};

// LOAD "" of the samples (one channel, `rate` a second), the signal taken
// as present where a sample lies above `threshold`.
RomLoad rom_load(const std::vector<int> &samples, unsigned rate, int threshold);

// A mono WAV's samples as 16-bit values (8 and 16-bit PCM).
std::vector<int> wav_samples(const std::string &bytes, unsigned *rate);

}  // namespace zt

#endif
