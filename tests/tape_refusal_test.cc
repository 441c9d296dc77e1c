// The decoder's refusals and warnings: each says where, as a time in the
// recording (or a block, or a byte), and why.
#include <gtest/gtest.h>

#include <cmath>
// GCC 12 warns of its own std::function inside <regex> when inlined with
// the sanitizers (a known false report), which -Werror would make fatal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "support.h"
#include "tape/tape.h"
#include "tape_degrade.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";
const double LEAD = 0.5;

tg::Bytes sent(const std::string &name, const pb::Bytes &program)
{
    tg::Bytes b = zt::zx_name(name);
    b.insert(b.end(), program.begin(), program.end());
    return b;
}

pb::Bytes attic()
{
    return zt::file_program(TAPES + "attic.p");
}

// The one program of the recording `x`.
zt::TapeEntry only(const tg::Signal &x)
{
    zt::TapeRead r = zt::read_tape(tg::wav(x));
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(1u, r.programs.size()) << r.err;
    return r.programs.empty() ? zt::TapeEntry{} : r.programs[0];
}

// The seconds of "tape.wav: m:ss.mmm: ..."; the rest in *why.
double when(const std::string &trouble, std::string *why)
{
    std::smatch m;
    if (!std::regex_match(trouble, m, std::regex("tape\\.wav: (\\d+):(\\d\\d\\.\\d\\d\\d): (.*)")))
        return -1;
    *why = m[3];
    return std::stoi(m[1]) * 60 + std::stod(m[2]);
}

}  // namespace

TEST(TapeRefusal, ABurstThatIsNeitherBitSaysHowManyPulsesAndWhen)
{
    tg::Bytes data = sent("ATTIC", attic());
    const std::pair<double, const char *> odd[] = {
        { 6, "a burst of 6 pulses is neither a 0 nor a 1" },
        { 7, "a burst of 7 pulses is neither a 0 nor a 1" },
        { 13, "a burst of 13 pulses is neither a 0 nor a 1" },
        { 2, "a burst of 2 pulses is neither a 0 nor a 1" },
    };
    size_t bit = 5000;   // inside the program
    for (auto &[pulses, message] : odd) {
        tg::Signal x = tg::render(data, 44100, tg::Speed(), LEAD, 0.3, { { bit, pulses } });
        zt::TapeEntry e = only(x);
        ASSERT_TRUE(e.refused);
        std::string why;
        double t = when(e.trouble, &why);
        EXPECT_EQ(message, why);
        EXPECT_NEAR(tg::bit_time(data, bit), t, 0.002) << e.trouble;
    }
}

TEST(TapeRefusal, SilenceInsideTheProgram)
{
    tg::Bytes data = sent("ATTIC", attic());
    double at = tg::bit_time(data, 3000);
    tg::Signal x = tg::render(data, 44100);
    tg::dropout(x, at, 0.010, 0);
    zt::TapeEntry e = only(x);
    ASSERT_TRUE(e.refused);
    std::string why;
    double t = when(e.trouble, &why);
    EXPECT_NEAR(at, t, 0.004) << e.trouble;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(why, m, std::regex(
        "a silence of (\\d+) ms inside the program, where a ZX81 waits 5 ms"))) << why;
    EXPECT_NEAR(11, std::stoi(m[1]), 2);
}

// Cut off, or stopped for good: how far the program came.
TEST(TapeRefusal, TheProgramStopsBeforeItsELine)
{
    tg::Bytes data = sent("ATTIC", attic());   // 5 name bytes, then 1130
    double at = tg::bit_time(data, 8 * (5 + 600) + 3);
    tg::Signal cut = tg::render(data, 44100);
    cut.s.resize((size_t)(at * cut.rate));
    std::string why;
    when(only(cut).trouble, &why);
    EXPECT_EQ("the recording ends: the program stops after 600 of its 1130 bytes", why);

    // A second of silence, then the rest: refused too, begun in the middle
    // of a byte, soon after a damaged program.
    tg::Signal stopped = tg::render(data, 44100);
    tg::dropout(stopped, at, 1.0, 0);
    zt::TapeRead r = zt::read_tape(tg::wav(stopped));
    ASSERT_GE(r.programs.size(), 1u);
    EXPECT_NEAR(at, when(r.programs[0].trouble, &why), 0.004);
    EXPECT_EQ("the program stops after 600 of its 1130 bytes", why);
    for (const zt::TapeEntry &rest : r.programs)
        EXPECT_TRUE(rest.refused) << rest.name;

    tg::Signal in_name = tg::render(data, 44100);
    in_name.s.resize((size_t)(tg::bit_time(data, 20) * in_name.rate));
    when(only(in_name).trouble, &why);
    EXPECT_EQ("the recording ends: the program stops inside its name", why);
}

// After a program stopped for good, the next one on the recording is read.
TEST(TapeRefusal, TheProgramAfterARefusedOne)
{
    pb::Bytes island = zt::file_program(TAPES + "island.p");
    tg::Bytes first = sent("ISLAND", island);
    tg::Signal x = tg::render(first, 22050);
    x.s.resize((size_t)(tg::bit_time(first, 8 * 1000) * x.rate));   // the tape stops...
    tg::Signal rest;
    rest.rate = 22050;
    rest.s.assign(22050, 0.0);                                         // ...and starts again
    tg::append(x, rest);
    tg::append(x, tg::render(sent("ATTIC", attic()), 22050, tg::Speed(), 2.0));
    zt::TapeRead r = zt::read_tape(tg::wav(x));
    ASSERT_EQ(2u, r.programs.size()) << r.err;
    EXPECT_TRUE(r.programs[0].refused);
    EXPECT_FALSE(r.programs[1].refused) << r.programs[1].trouble;
    EXPECT_TRUE(r.programs[1].bytes == attic());
}

TEST(TapeRefusal, WhatNoZx81Saves)
{
    pb::Bytes inside = attic();
    inside[11] = 0x10;   // E_LINE 16400
    inside[12] = 0x40;
    std::string why;
    when(only(tg::render(sent("ATTIC", inside), 22050)).trouble, &why);
    EXPECT_EQ("E_LINE lies inside the system variables", why);

    tg::Bytes endless(130, 38);   // 130 letters A, none marked as the last
    for (uint8_t b : inside)
        endless.push_back(b);
    when(only(tg::render(endless, 22050)).trouble, &why);
    EXPECT_EQ("no name ends within 127 characters", why);
}

// A 0 with a cut-short last pulse reads as 5.4 pulses: doubtful.  Between
// usual gaps it is believed, unless the program's structure is odd too;
// beside a long gap it is a burst cut by a dropout, and refused.
TEST(TapeRefusal, ADoubtfulBitCountsAgainstAnOddProgram)
{
    size_t bit = 8 * (5 + 200) + 1;   // a 0 bit inside the program
    pb::Bytes sound = attic();
    tg::Bytes data = sent("ATTIC", sound);
    ASSERT_EQ(0, (data[bit / 8] >> (7 - bit % 8)) & 1);
    zt::TapeEntry believed = only(tg::render(data, 44100, tg::Speed(), LEAD, 0.3, { { bit, 5.4 } }));
    EXPECT_FALSE(believed.refused) << believed.trouble;
    EXPECT_EQ(1u, believed.doubts);
    EXPECT_TRUE(believed.bytes == sound);
    std::regex doubt("tape\\.wav: \\d:\\d\\d\\.\\d{3}: a burst of 5\\.\\d pulses is no clear 0");
    EXPECT_TRUE(std::regex_match(believed.doubt, doubt)) << believed.doubt;

    pb::Bytes odd = sound;
    odd.back() = 71;   // no end marker
    zt::TapeEntry refused = only(tg::render(sent("ATTIC", odd), 44100, tg::Speed(), LEAD, 0.3,
                                            { { bit, 5.4 } }));
    ASSERT_TRUE(refused.refused);
    EXPECT_TRUE(std::regex_match(refused.trouble, std::regex(
        "tape\\.wav: \\d:\\d\\d\\.\\d{3}: a burst of 5\\.\\d pulses is no clear 0, and the byte "
        "before E_LINE is 71, not the end marker 128"))) << refused.trouble;

}

// A 1 whose last pulses a dropout takes reads as a doubtful 0, and the
// gap after it is long: refused, since it may have been a 1.
TEST(TapeRefusal, ABurstCutShortIsRefused)
{
    tg::Bytes data = sent("ATTIC", attic());
    size_t bit = 8 * (5 + 200);
    while (!((data[bit / 8] >> (7 - bit % 8)) & 1))
        bit++;
    tg::Signal cut = tg::render(data, 44100);
    tg::dropout(cut, tg::bit_time(data, bit) + 5.3 * 975 / 3250000, 0.0011, 0);
    zt::TapeEntry e = only(cut);
    ASSERT_TRUE(e.refused);
    std::string why;
    EXPECT_NEAR(tg::bit_time(data, bit), when(e.trouble, &why), 0.002) << e.trouble;
    EXPECT_TRUE(std::regex_match(why, std::regex(
        "a burst of 5\\.\\d pulses is no clear 0, beside a gap of 2\\.\\d ms"))) << why;
}

TEST(TapeRefusal, AGapTooLongForTheTape)
{
    tg::Bytes data = sent("ATTIC", attic());
    tg::Signal x = tg::render(data, 44100);
    // the 1.3 ms after a burst, and the first 1.2 ms of the next one
    size_t bit = 4000;
    double next = tg::bit_time(data, bit + 1);
    tg::dropout(x, next - 0.0011, 0.0023, 0);
    std::string why;
    when(only(x).trouble, &why);
    EXPECT_TRUE(std::regex_match(why, std::regex(
        "a gap of \\d\\.\\d ms between two bits is too long for the tape's 1\\.\\d ms|"
        "a burst of \\d pulses is neither a 0 nor a 1|"
        "a burst of \\d\\.\\d pulses is no clear 1, beside a gap of \\d\\.\\d ms"))) << why;
}

TEST(TapeRefusal, AnOddProgramWithCleanTimingIsGivenWithAWarning)
{
    const std::string tforth = zt::SHARED + "/zx81-files/"
        "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_tforth10.p";
    pb::Bytes p = zt::file_program(tforth);
    zt::TapeRead r = zt::read_tape(zt::write_tape({ { "TFORTH", p } }, "tforth.wav", 22050));
    ASSERT_EQ(1u, r.programs.size());
    EXPECT_FALSE(r.programs[0].refused);
    EXPECT_TRUE(r.programs[0].bytes == p);
    EXPECT_EQ("tape.wav: program 1 (TFORTH): the byte before E_LINE is 71, not the end marker "
              "128\n", r.err);

    pb::Bytes broken = attic();
    broken[16396 - 16393] = 0x20;   // D_FILE 16416: below the program
    broken[16397 - 16393] = 0x40;
    unsigned vars = broken[7] | broken[8] << 8, e_line = broken[11] | broken[12] << 8;
    r = zt::read_tape(zt::write_tape({ { "ATTIC", broken } }, "attic.tzx"), "attic.tzx");
    EXPECT_EQ("attic.tzx: program 1 (ATTIC): the system variables are out of order: D_FILE "
              "16416, VARS " + std::to_string(vars) + ", E_LINE " + std::to_string(e_line)
              + "; the BASIC lines end at 16509, not at D_FILE 16416; the display file from "
              "16416 to " + std::to_string(vars - 1) + " is not 25 lines ended by NEWLINE\n",
              r.err);
}

TEST(TapeRefusal, NoProgramAtAll)
{
    tg::Signal hiss;
    hiss.s.assign(44100, 0.0);
    hiss.s[0] = 0.01;
    tg::add_noise(hiss, 0, 1);
    std::string wav = tg::wav(hiss);
    FILE *f = tmpfile();
    fwrite(wav.data(), 1, wav.size(), f);
    rewind(f);
    zt::Output o = zt::capture([f] {
        tape_open(f, "hiss.wav");
        static tape_program p;
        if (!tape_next(&p))
            tape_none();
    });
    fclose(f);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("hiss.wav: holds no ZX81 program\n", o.err);
}

// The places in other forms: a TZX block, a .P81's byte.
TEST(TapeRefusal, PlacesInTapeImages)
{
    std::string tzx = zt::read_file(TAPES + "forest.tzx");
    zt::TapeRead r = zt::read_tape(tzx.substr(0, 2000), "forest.tzx");
    ASSERT_EQ(1u, r.programs.size());
    // the file's header, the block's, its symbols and the name: 109 bytes
    EXPECT_EQ("forest.tzx: block 1: the program stops after 1891 of its 3788 bytes",
              r.programs[0].trouble);

    pb::Bytes a = attic();
    std::string p81 = zt::write_tape({ { "ATTIC", a }, { "ATTIC", a } }, "two.p81");
    r = zt::read_tape(p81.substr(0, p81.size() - 100), "two.p81");
    ASSERT_EQ(2u, r.programs.size());
    EXPECT_FALSE(r.programs[0].refused);
    EXPECT_EQ("two.p81: byte 1135: the program stops after 1030 of its 1130 bytes",
              r.programs[1].trouble);
}
