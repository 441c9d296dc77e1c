// Recordings made worse as cassettes and decks make them: each decodes to
// the same bytes; a dropout in the data gives a refusal or the exact
// program, never another.
#include <gtest/gtest.h>

#include <functional>

#include "tape_degrade.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";

// The name ATTIC and the program, as the tape sends them.
tg::Bytes sent(const std::string &name, const pb::Bytes &program)
{
    tg::Bytes b = zt::zx_name(name);
    b.insert(b.end(), program.begin(), program.end());
    return b;
}

struct Worse {
    const char *what;
    unsigned rate;
    tg::Speed speed;
    std::function<void(tg::Signal &)> worsen;
    int bits = 16, channels = 1, on = 0;
    bool extensible = false;
};

tg::Speed speed(double s, double wow = 0, double flutter = 0)
{
    tg::Speed v;
    v.speed = s;
    v.wow = wow;
    v.flutter = flutter;
    return v;
}

void nothing(tg::Signal &) {}

const Worse worse[] = {
    { "noise at 20 dB", 44100, speed(1), [](tg::Signal &x) { tg::add_noise(x, 20, 1); } },
    { "noise at 12 dB", 44100, speed(1), [](tg::Signal &x) { tg::add_noise(x, 12, 2); } },
    { "noise at 8 dB", 44100, speed(1), [](tg::Signal &x) { tg::add_noise(x, 8, 3); } },
    { "noise at 8 dB, again", 44100, speed(1), [](tg::Signal &x) { tg::add_noise(x, 8, 4); } },
    { "noise at 8 dB, 10% slow with wow", 48000, speed(0.9, 0.02, 0.005),
      [](tg::Signal &x) { tg::add_noise(x, 8, 5); } },
    { "hum at 50 Hz", 44100, speed(1), [](tg::Signal &x) { tg::add_hum(x, 50, 0.3); } },
    { "hum at 60 Hz and hiss", 44100, speed(1),
      [](tg::Signal &x) { tg::add_hum(x, 60, 0.2); tg::add_noise(x, 15, 6); } },
    { "DC offset", 44100, speed(1), [](tg::Signal &x) { tg::add_dc(x, 0.4); } },
    { "level 1%", 44100, speed(1), [](tg::Signal &x) { tg::gain(x, 0.02); } },
    { "level 1% in 24 bits", 44100, speed(1), [](tg::Signal &x) { tg::gain(x, 0.02); }, 24 },
    { "clipped", 44100, speed(1), [](tg::Signal &x) { tg::gain(x, 8); tg::clip(x, 1); } },
    { "inverted", 44100, speed(1), [](tg::Signal &x) { tg::gain(x, -1); } },
    { "a deck's band, 100 Hz to 6 kHz", 44100, speed(1),
      [](tg::Signal &x) { tg::high_pass(x, 100); tg::low_pass(x, 6000); } },
    { "a narrow band, 300 Hz to 4 kHz", 44100, speed(1),
      [](tg::Signal &x) { tg::high_pass(x, 300); tg::low_pass(x, 4000); } },
    { "AC coupled", 44100, speed(1), [](tg::Signal &x) { tg::ac_couple(x, 50); } },
    { "10% fast", 44100, speed(1.1), nothing },
    { "10% slow", 44100, speed(0.9), nothing },
    { "wow and flutter", 44100, speed(1, 0.03, 0.01), nothing },
    { "11025 Hz", 11025, speed(1), nothing },
    { "22050 Hz with hiss", 22050, speed(1), [](tg::Signal &x) { tg::add_noise(x, 14, 7); } },
    { "96000 Hz", 96000, speed(1), nothing },
    { "192000 Hz", 192000, speed(1), nothing },
    { "8 bits", 44100, speed(1), nothing, 8 },
    { "32-bit float", 44100, speed(1), nothing, 32 },
    { "extensible header", 44100, speed(1), nothing, 24, 1, 0, true },
    { "stereo, left", 44100, speed(1), nothing, 16, 2, 0 },
    { "stereo, right", 44100, speed(1), nothing, 16, 2, 1 },
    { "stereo, both, extensible", 44100, speed(1), nothing, 16, 2, 2, true },
    { "noise before and after", 44100, speed(1), [](tg::Signal &x) { tg::noisy_ends(x, 1.5, 8); } },
    { "a cassette: slow, wow, band, hiss, faint, inverted", 44100, speed(0.97, 0.02, 0.005),
      [](tg::Signal &x) {
          tg::high_pass(x, 100);
          tg::low_pass(x, 6000);
          tg::add_noise(x, 12, 9);
          tg::gain(x, -0.3);
      } },
};

}  // namespace

TEST(TapeDegrade, EachRecordingGivesTheSameBytes)
{
    pb::Bytes attic = zt::file_program(TAPES + "attic.p");
    for (const Worse &w : worse) {
        double lead = std::string(w.what) == "noise before and after" ? 2.0 : 0.5;
        tg::Signal x = tg::render(sent("ATTIC", attic), w.rate, w.speed, lead, lead);
        w.worsen(x);
        zt::TapeRead r = zt::read_tape(tg::wav(x, w.bits, w.channels, w.on, w.extensible));
        ASSERT_EQ(0, r.status) << w.what << ": " << r.err;
        ASSERT_EQ(1u, r.programs.size()) << w.what;
        EXPECT_FALSE(r.programs[0].refused) << w.what << ": " << r.programs[0].trouble;
        EXPECT_EQ("ATTIC", r.programs[0].name) << w.what;
        EXPECT_TRUE(r.programs[0].bytes == attic) << w.what;
    }
}

TEST(TapeDegrade, TwoProgramsOnANoisyRecording)
{
    pb::Bytes island = zt::file_program(TAPES + "island.p");
    pb::Bytes attic = zt::file_program(TAPES + "attic.p");
    tg::Signal x = tg::render(sent("ISLAND", island), 44100, speed(1.02, 0.01));
    tg::append(x, tg::render(sent("ATTIC", attic), 44100, speed(0.98, 0.01), 2.0));
    tg::high_pass(x, 100);
    tg::add_noise(x, 10, 10);
    zt::TapeRead r = zt::read_tape(tg::wav(x));
    ASSERT_EQ(2u, r.programs.size()) << r.err;
    EXPECT_TRUE(r.programs[0].bytes == island && !r.programs[0].refused);
    EXPECT_TRUE(r.programs[1].bytes == attic && !r.programs[1].refused);
}

// Dropouts of every length from a fraction of a pulse to a third of a
// second, to silence or to a fraction of the level, all over the data.
TEST(TapeDegrade, ADropoutGivesARefusalOrTheExactProgram)
{
    pb::Bytes p = zt::file_program(zt::SHARED + "/zx81-files/ikjordan__picozx81__examples_ZX81_1K_simple.p");
    tg::Signal clean = tg::render(sent("SIMPLE", p), 44100);
    double seconds = (double)clean.s.size() / clean.rate;
    int refused = 0, exact = 0;
    unsigned seed = 100;
    for (double length : { 0.0003, 0.0008, 0.0015, 0.003, 0.006, 0.02, 0.3 }) {
        for (double depth : { 0.0, 0.1, 0.3 }) {
            for (int k = 0; k < 8; k++) {
                double at = 0.5 + (seconds - 0.9) * (k + 0.37) / 8;
                tg::Signal x = clean;
                tg::dropout(x, at, length, depth);
                tg::add_noise(x, 25, seed++);
                zt::TapeRead r = zt::read_tape(tg::wav(x));
                ASSERT_EQ(0, r.status) << r.err;
                for (const zt::TapeEntry &e : r.programs) {
                    if (e.refused) {
                        refused++;
                        continue;
                    }
                    EXPECT_TRUE(e.bytes == p) << "a dropout of " << length << " s to " << depth
                                              << " at " << at << " s gave another program";
                    exact++;
                }
            }
        }
    }
    EXPECT_GT(refused, 0);   // the dropouts do damage
    EXPECT_GT(exact, 0);     // and the shortest are bridged
}
