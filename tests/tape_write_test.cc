// Tapes written: a TZX as ZX81 emulators write one, the WAV that SAVE
// sends, .P81 and .P; the names on tape; what no tape can hold.
#include <gtest/gtest.h>

#include <cstring>

#include "support.h"
#include "tape/tapename.h"
#include "tape/tapeout.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";

unsigned long le(const std::string &s, size_t at, int n)
{
    unsigned long v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = v << 8 | (uint8_t)s[at + i];
    return v;
}

// The bits a program sends: its name's and its own.
unsigned long ones_in(const pb::Bytes &b)
{
    unsigned long n = 0;
    for (uint8_t c : b)
        for (int k = 0; k < 8; k++)
            n += (c >> k) & 1;
    return n;
}

}  // namespace

TEST(TapeWrite, TzxAsEmulatorsWriteIt)
{
    std::string tzx = zt::write_tape({ { "FOREST", zt::file_program(TAPES + "forest.p") } },
                                     "forest.tzx");
    EXPECT_TRUE(tzx == zt::read_file(TAPES + "forest.tzx"));
}

// SAVE's timings at 3.25 MHz: a 0 is 4 pulses of 975 T-states and 4,225
// of silence, a 1 is 9 pulses and the same silence; 5 s before, 1 s after.
TEST(TapeWrite, WavOfSavesTimings)
{
    pb::Bytes p = zt::file_program(TAPES + "attic.p");
    for (unsigned long rate : { 11025UL, 44100UL, 48000UL }) {
        std::string wav = zt::write_tape({ { "ATTIC", p } }, "attic.wav", rate);
        pb::Bytes sent = zt::zx_name("ATTIC");
        sent.insert(sent.end(), p.begin(), p.end());
        unsigned long ones = ones_in(sent), zeros = 8 * sent.size() - ones;
        unsigned long long t = 6ULL * 3250000 + zeros * 8125ULL + ones * 13000ULL;
        unsigned long samples = (unsigned long)(t * rate / 3250000);
        EXPECT_EQ(std::string("RIFF"), wav.substr(0, 4));
        EXPECT_EQ(wav.size() - 8, le(wav, 4, 4));
        EXPECT_EQ(std::string("WAVEfmt ", 8), wav.substr(8, 8));
        EXPECT_EQ(1u, le(wav, 20, 2));       // PCM
        EXPECT_EQ(1u, le(wav, 22, 2));       // mono
        EXPECT_EQ(rate, le(wav, 24, 4));
        EXPECT_EQ(8u, le(wav, 34, 2));       // bits
        EXPECT_EQ(samples, le(wav, 40, 4));
        EXPECT_EQ(44 + samples + samples % 2, wav.size());
        EXPECT_EQ(std::string(5 * rate, '\x80'), wav.substr(44, 5 * rate));
        EXPECT_NE('\x80', wav[44 + 5 * rate]);   // the name's first pulse
    }
}

TEST(TapeWrite, P81AndP)
{
    pb::Bytes a = zt::file_program(TAPES + "attic.p");
    pb::Bytes f = zt::file_program(TAPES + "forest.p");
    std::string p81 = zt::write_tape({ { "ATTIC", a }, { "FOREST", f } }, "two.P81");
    pb::Bytes want = zt::zx_name("ATTIC");
    want.insert(want.end(), a.begin(), a.end());
    pb::Bytes n = zt::zx_name("FOREST");
    want.insert(want.end(), n.begin(), n.end());
    want.insert(want.end(), f.begin(), f.end());
    EXPECT_TRUE(pb::Bytes(p81.begin(), p81.end()) == want);
    std::string p = zt::write_tape({ { "ATTIC", a } }, "attic.81");
    EXPECT_TRUE(pb::Bytes(p.begin(), p.end()) == a);
}

TEST(TapeWrite, FormsByExtension)
{
    const std::pair<const char *, int> forms[] = {
        { "a.p", FORM_P }, { "A.P", FORM_P }, { "b.81", FORM_P }, { "c.P81", FORM_P81 },
        { "dir/d.TzX", FORM_TZX }, { "e.wav", FORM_WAV }, { "f.txt", FORM_NONE },
        { "wav", FORM_NONE }, { "g.p81.txt", FORM_NONE }, { "h.", FORM_NONE }, { "", FORM_NONE },
    };
    for (auto &[path, form] : forms)
        EXPECT_EQ(form, tape_form(path)) << path;
}

// The name on tape: the one given, else the source's, else the output's
// base name, in capitals, without what the ZX81 lacks; never empty.
TEST(TapeWrite, NamesOnTape)
{
    const unsigned char attic[] = { 38, 57, 57, 46, 40 };
    struct Case {
        const char *given;
        bool source;
        const char *out;
        const char *name;
    } cases[] = {
        { "Forest", true, "x.wav", "FOREST" },
        { "my game! (2)", false, "x.wav", "MY GAME (2)" },
        { "\xc2\xa3" "5 = \"cheap\"", false, "x.wav", "\xc2\xa3" "5 = \"CHEAP\"" },
        { "", true, "x.wav", "PROGRAM" },
        { "~~~", false, "x.wav", "PROGRAM" },
        { 0, true, "island.wav", "ATTIC" },
        { 0, false, "dir/island.wav", "ISLAND" },
        { 0, false, "C:\\games\\my-tape.tzx", "MY-TAPE" },
        { 0, false, ".hidden.p81", ".HIDDEN" },
        { 0, false, "a.b.c.wav", "A.B.C" },
        { 0, false, "dir.x/noext", "NOEXT" },
        { 0, false, "_.wav", "PROGRAM" },
    };
    for (const Case &c : cases) {
        unsigned char name[TAPE_NAME_MAX];
        char text[NAME_TEXT_SIZE];
        unsigned n = choose_name(c.given, attic, c.source ? 5 : 0, c.out, name);
        name_text(name, n, text);
        EXPECT_EQ(std::string(c.name), text) << (c.given ? c.given : c.out);
    }
    unsigned char name[TAPE_NAME_MAX];
    EXPECT_EQ(127u, choose_name(std::string(300, 'a').c_str(), 0, 0, "x.wav", name));
    EXPECT_TRUE(name_is(attic, 5, "attic"));     // as --program NAME asks
    EXPECT_TRUE(name_is(attic, 5, "Attic!"));    // what the ZX81 lacks left out
    EXPECT_FALSE(name_is(attic, 5, "At tic"));   // a space is a ZX81 character
    EXPECT_FALSE(name_is(attic, 5, "ATTI"));
    EXPECT_FALSE(name_is(attic, 4, "ATTIC"));
}

TEST(TapeWrite, WhatNoTapeCanHold)
{
    pb::Bytes a = zt::file_program(TAPES + "attic.p");
    pb::Bytes inside = a;
    inside[11] = 0x10;   // E_LINE 16400
    inside[12] = 0x40;
    unsigned e_line = a[11] | a[12] << 8;
    struct Case {
        pb::Bytes program;
        std::string message;
    } cases[] = {
        { pb::Bytes(5, 0), "game.p: the program's 5 bytes end before E_LINE, so no ZX81 could "
                           "load it from a tape\n" },
        { pb::Bytes(), "game.p: the program's 0 bytes end before E_LINE, so no ZX81 could load "
                       "it from a tape\n" },
        { inside, "game.p: E_LINE (16400) lies inside the system variables, so no ZX81 could "
                  "load the program from a tape\n" },
        { pb::Bytes(a.begin(), a.begin() + 100),
          "game.p: the program's 100 bytes end before its E_LINE (" + std::to_string(e_line)
              + "), so no ZX81 could load it from a tape\n" },
    };
    for (const Case &c : cases) {
        for (const char *form : { "x.wav", "x.tzx", "x.p81" }) {
            try {
                zt::write_tape({ { "X", c.program } }, form);
                ADD_FAILURE() << form << " took " << c.message;
            } catch (const std::exception &e) {
                EXPECT_EQ(c.message, e.what()) << form;
            }
        }
        std::string p = zt::write_tape({ { "X", c.program } }, "x.p");   // a .P holds anything
        EXPECT_TRUE(pb::Bytes(p.begin(), p.end()) == c.program);
    }
    try {
        zt::write_tape({ { "ATTIC", a } }, "x.wav", 8000);
        ADD_FAILURE() << "a WAV at 8000 Hz";
    } catch (const std::exception &e) {
        EXPECT_EQ(std::string("x.wav: a WAV is written at 11025 to 192000 Hz, not 8000\n"),
                  e.what());
    }
}

TEST(TapeWrite, AFullDiskIsAnError)
{
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_TRUE(full);
    zt::load(zt::file_program(TAPES + "attic.p"));
    const unsigned char name[] = { 38 };
    zt::Output o = zt::capture([&] {
        tape_write_begin(full, "attic.tzx", FORM_TZX, 44100, 0);
        tape_write_program("attic.p", name, 1, 1130);
        tape_write_end();
    });
    fclose(full);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("attic.tzx: No space left on device\n", o.err);
}
