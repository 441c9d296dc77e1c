// Recordings of ZX81 programs made worse, as cassettes and decks make
// them: a program rendered from the ZX81's own timings at a tape speed
// with wow and flutter, then noise, hum, DC, a deck's band limits, AC
// coupling, levels from faint to clipped, inverted polarity, dropouts and
// noise around the program, written as a WAV of any rate, depth and
// channel layout.  For the decoder's tests.
#ifndef ZANDRIFT_TESTS_TAPE_DEGRADE_H
#define ZANDRIFT_TESTS_TAPE_DEGRADE_H

#include <cstdint>
#include <string>
#include <vector>

namespace tg {

using Bytes = std::vector<uint8_t>;

// A recording: samples from -1 to 1 (more before clipping).
struct Signal {
    std::vector<double> s;
    unsigned rate = 44100;
};

// How the tape ran while it played.
struct Speed {
    double speed = 1.0;        // 1.1: 10% fast
    double wow = 0;            // depth, 0.01 for 1%
    double wow_hz = 0.8;
    double flutter = 0;
    double flutter_hz = 9;
};

// Bursts that SAVE never sends: bit `bit` (counted from the name's first)
// as a burst of `pulses` pulses, a fraction standing for a last pulse cut
// short; the silence after it stays as long.
struct Odd {
    size_t bit;
    double pulses;
};

// The name (its last character with bit 7 set) and the program, as SAVE
// sends them after `lead` seconds of silence, then `tail` seconds more.
Signal render(const Bytes &name_and_program, unsigned rate, const Speed &speed = Speed(),
              double lead = 0.5, double tail = 0.3, const std::vector<Odd> &odd = {});

// Where bit `bit` begins, in seconds, at the ZX81's own speed.
double bit_time(const Bytes &name_and_program, size_t bit, double lead = 0.5);
// One recording after another.
void append(Signal &a, const Signal &b);

// The RMS of the samples from `from` to `to` seconds (all when to <= from).
double rms(const Signal &x, double from = 0, double to = 0);

void add_noise(Signal &x, double snr_db, unsigned seed);   // white, against the whole signal's RMS
void add_hum(Signal &x, double hz, double level);          // and its third and fifth harmonics
void add_dc(Signal &x, double offset);
void gain(Signal &x, double g);
void clip(Signal &x, double limit);
void high_pass(Signal &x, double hz);                      // second order, Butterworth
void low_pass(Signal &x, double hz);
void ac_couple(Signal &x, double hz);                      // first order
// From `at` seconds for `length` seconds the signal drops to `depth` of itself.
void dropout(Signal &x, double at, double length, double depth);
// Loud noise bursts over the first or last `seconds`, like a deck's
// motor and a TV's buzz picked up before the ZX81 sent anything.
void noisy_ends(Signal &x, double seconds, unsigned seed);

// As a WAV: `bits` 8, 16, 24, or 32 for float; `channels` 1 or 2 with the
// signal on `on` (0 left, 1 right, 2 both) and hiss on the other;
// `extensible` writes the WAVE_FORMAT_EXTENSIBLE header.
std::string wav(const Signal &x, int bits = 16, int channels = 1, int on = 0,
                bool extensible = false);

}  // namespace tg

#endif
