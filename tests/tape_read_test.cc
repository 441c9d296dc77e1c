// Tapes read: the shared recordings and tape image give their programs
// byte for byte, and the tapes the program writes load on a model of the
// ZX81 ROM's own LOAD routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tape_rom.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";

struct SharedTape {
    const char *file;
    std::vector<std::pair<std::string, std::string>> programs;   // name, .p file
};

const SharedTape shared_tapes[] = {
    { "forest-clean.wav", { { "FOREST", "forest.p" } } },
    { "mine-cassette.wav", { { "MINE", "mine.p" } } },   // band-limited, slow, wow, hiss, inverted
    { "island-then-attic.wav", { { "ISLAND", "island.p" }, { "ATTIC", "attic.p" } } },
    { "forest.tzx", { { "FOREST", "forest.p" } } },
};

// A threshold at `fraction` of the recording's loudest sample.
int threshold(const std::vector<int> &s, double fraction)
{
    int peak = 0;
    for (int v : s)
        peak = std::max(peak, std::abs(v));
    return (int)(peak * fraction);
}

}  // namespace

TEST(TapeRead, SharedTapesGiveTheirProgramsByteForByte)
{
    for (const SharedTape &t : shared_tapes) {
        zt::TapeRead r = zt::read_tape(zt::read_file(TAPES + t.file), t.file);
        ASSERT_EQ(0, r.status) << t.file << ": " << r.err;
        ASSERT_EQ(t.programs.size(), r.programs.size()) << t.file;
        for (size_t i = 0; i < t.programs.size(); i++) {
            const zt::TapeEntry &p = r.programs[i];
            EXPECT_EQ(i + 1, p.number) << t.file;
            EXPECT_EQ(t.programs[i].first, p.name) << t.file;
            EXPECT_FALSE(p.refused) << t.file << ": " << p.trouble;
            EXPECT_EQ(0u, p.odd) << t.file;
            EXPECT_EQ(0u, p.doubts) << t.file << ": " << p.doubt;
            EXPECT_TRUE(p.bytes == zt::file_program(TAPES + t.programs[i].second))
                << t.file << " program " << i + 1;
        }
    }
}

// The model is the ROM's: it loads what the real ROM loaded from the
// shared recordings (the first program of the two), after a threshold.
TEST(TapeRom, ModelLoadsTheRecordingsTheRealRomLoaded)
{
    const std::pair<const char *, const char *> loaded[] = {
        { "forest-clean.wav", "forest.p" },
        { "mine-cassette.wav", "mine.p" },
        { "island-then-attic.wav", "island.p" },
    };
    for (auto &[wav, p] : loaded) {
        unsigned rate;
        std::vector<int> s = zt::wav_samples(zt::read_file(TAPES + wav), &rate);
        zt::RomLoad r = zt::rom_load(s, rate, threshold(s, 0.3));
        ASSERT_TRUE(r.loaded) << wav;
        EXPECT_TRUE(r.program == zt::file_program(TAPES + p)) << wav;
    }
}

// What the program writes loads on the ROM, at every rate, for programs
// of every shape the real files have (one of them odd, and one a byte
// longer than its E_LINE, which the ROM stops short of).
TEST(TapeRom, OwnRecordingsLoadOnTheRomAtEveryRate)
{
    const std::string files = zt::SHARED + "/zx81-files/";
    const std::pair<const char *, const char *> programs[] = {
        { "FOREST", "../zx81-tapes/forest.p" },
        { "1K TETRIS", "AdrianPilko__ZX81-1K-Experiments__1K_Tetris.p" },
        { "CLOCK", "chernandezba__zesarux-extras__extras_media_zx81_tests_ClckFreq.p" },
    };
    for (unsigned long rate : { 11025UL, 22050UL, 44100UL, 48000UL, 96000UL, 192000UL }) {
        for (auto &[name, file] : programs) {
            pb::Bytes p = zt::file_program(files + file);
            std::string wav = zt::write_tape({ { name, p } }, "game.wav", rate);
            unsigned got_rate;
            std::vector<int> s = zt::wav_samples(wav, &got_rate);
            ASSERT_EQ(rate, got_rate);
            zt::RomLoad r = zt::rom_load(s, got_rate, 128 * 256 / 4);
            ASSERT_TRUE(r.loaded) << file << " at " << rate;
            EXPECT_TRUE(r.name == zt::zx_name(name)) << file << " at " << rate;
            unsigned e_line = p[11] | p[12] << 8;
            EXPECT_TRUE(r.program == pb::Bytes(p.begin(), p.begin() + (e_line - 16393)))
                << file << " at " << rate;
        }
    }
}

TEST(TapeRead, TwoProgramsOnOneRecordingComeInOrder)
{
    pb::Bytes forest = zt::file_program(TAPES + "forest.p");
    pb::Bytes attic = zt::file_program(TAPES + "attic.p");
    std::string wav = zt::write_tape({ { "FOREST", forest }, { "ATTIC", attic } }, "two.wav");
    zt::TapeRead r = zt::read_tape(wav);
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(2u, r.programs.size());
    EXPECT_EQ("FOREST", r.programs[0].name);
    EXPECT_TRUE(r.programs[0].bytes == forest);
    EXPECT_EQ("ATTIC", r.programs[1].name);
    EXPECT_TRUE(r.programs[1].bytes == attic);
}

TEST(TapeRead, APlainFileIsOneProgramWithoutAName)
{
    pb::Bytes forest = zt::file_program(TAPES + "forest.p");
    for (const char *name : { "game.p", "GAME.81", "a.wav.p", "notes" }) {
        zt::TapeRead r = zt::read_tape(std::string(forest.begin(), forest.end()), name);
        ASSERT_EQ(1u, r.programs.size()) << name;
        EXPECT_EQ("", r.programs[0].name);
        EXPECT_TRUE(r.programs[0].bytes == forest);
        EXPECT_EQ(0u, r.programs[0].odd);   // a .P is read as it stands, as ever
    }
    zt::TapeRead empty = zt::read_tape("", "empty.p");
    ASSERT_EQ(1u, empty.programs.size());
    EXPECT_TRUE(empty.programs[0].bytes.empty());
}

// Forms are known by their first bytes, whatever the name says; a .P81
// by its name, since every .P also begins like a name.
TEST(TapeRead, FormByFirstBytesThenByName)
{
    pb::Bytes forest = zt::file_program(TAPES + "forest.p");
    std::string tzx = zt::read_file(TAPES + "forest.tzx");
    EXPECT_EQ("FOREST", zt::read_tape(tzx, "forest.p").programs.at(0).name);
    std::string wav = zt::write_tape({ { "FOREST", forest } }, "x.wav", 22050);
    EXPECT_EQ("FOREST", zt::read_tape(wav, "recording.tzx").programs.at(0).name);
    std::string p81 = zt::write_tape({ { "FOREST", forest } }, "x.p81");
    EXPECT_EQ("FOREST", zt::read_tape(p81, "GAMES.P81").programs.at(0).name);
    zt::TapeRead as_p = zt::read_tape(p81, "games.p");
    EXPECT_EQ("", as_p.programs.at(0).name);
    EXPECT_EQ(p81.size(), as_p.programs.at(0).bytes.size());
}

// A .P81 holds programs one after another; what follows the last one's
// E_LINE is its own (an emulator's .P may hold a byte more), and a name
// that never ends leaves the rest of the file unread.
TEST(TapeRead, P81ProgramsOneAfterAnother)
{
    pb::Bytes island = zt::file_program(TAPES + "island.p");
    pb::Bytes longer = zt::file_program(TAPES + "attic.p");
    longer.push_back(0x76);
    std::string p81 = zt::write_tape({ { "ISLAND", island }, { "ATTIC", longer } }, "two.p81");
    zt::TapeRead r = zt::read_tape(p81, "two.p81");
    ASSERT_EQ(2u, r.programs.size()) << r.err;
    EXPECT_TRUE(r.programs[0].bytes == island);
    EXPECT_TRUE(r.programs[1].bytes == longer);
    EXPECT_EQ("ATTIC", r.programs[1].name);

    std::string endless = std::string(200, '\x26') + p81;
    r = zt::read_tape(endless, "two.p81");
    ASSERT_EQ(1u, r.programs.size());
    EXPECT_EQ("two.p81: byte 0: no name ends within 127 characters", r.programs[0].trouble);
}
