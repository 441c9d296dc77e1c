// Every mode reads a tape where it reads a .P file: the program that a
// tape gives, or the one --program names, is listed as its .P file is; a
// refused tape is one line with its place, status 1 and no -o file.
#include <gtest/gtest.h>

// GCC 12 warns of its own std::function inside <regex> when inlined with
// the sanitizers (a known false report), which -Werror would make fatal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sys/stat.h>

#include "support.h"
#include "tape_degrade.h"
#include "tape_support.h"

using namespace zt;

namespace {

const std::string TAPES = SHARED + "/zx81-tapes/";

std::vector<std::string> plus(std::vector<std::string> a, const std::string &b)
{
    a.push_back(b);
    return a;
}

// A name as the ZX81 sends it, then the program.
pb::Bytes sent(const std::string &name, const pb::Bytes &program)
{
    pb::Bytes b = zx_name(name);
    b.insert(b.end(), program.begin(), program.end());
    return b;
}

// A .P81 file of the programs, one after another.
std::string p81(const std::vector<std::pair<std::string, pb::Bytes>> &programs,
                const std::string &path)
{
    pb::Bytes b;
    for (auto &[name, program] : programs) {
        pb::Bytes s = sent(name, program);
        b.insert(b.end(), s.begin(), s.end());
    }
    return save_tape(path, b);
}

// A clean recording of the programs, one after another.
std::string recording(const std::vector<std::pair<std::string, pb::Bytes>> &programs,
                      const std::string &path, const std::vector<tg::Odd> &odd_first = {})
{
    tg::Signal x;
    for (size_t i = 0; i < programs.size(); i++) {
        tg::Signal one = tg::render(sent(programs[i].first, programs[i].second), 44100,
                                    tg::Speed(), i ? 2.0 : 0.5, 0.3,
                                    i ? std::vector<tg::Odd>() : odd_first);
        if (i == 0)
            x = one;
        else
            tg::append(x, one);
    }
    std::string w = tg::wav(x);
    return save_tape(path, pb::Bytes(w.begin(), w.end()));
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Whether `err` is one line "NAME: m:ss.mmm: why".
bool timed_refusal(const std::string &err, const std::string &name)
{
    return err.compare(0, name.size() + 2, name + ": ") == 0
           && std::regex_match(err.substr(name.size() + 2),
                               std::regex("\\d+:\\d\\d\\.\\d\\d\\d: [^\n]*\n"));
}

}  // namespace

// The same program in each form gives the same output in every mode as
// its .P file; --check names the file it read.
TEST(TakeGame, EveryModeReadsEachFormAsItsPFile)
{
    const std::string game = TAPES + "forest.p";
    const std::vector<std::string> forms = {
        TAPES + "forest-clean.wav", TAPES + "forest.tzx",
        p81({{"FOREST", file_program(game)}}, "forest.p81"),
    };
    const std::vector<std::vector<std::string>> modes = {
        {}, {"-v"}, {"-sc", "-so"}, {"--json"}, {"--dot"}, {"--basic"}, {"--vars"},
        {"--check"},
    };
    for (const auto &mode : modes) {
        Output want = run(plus(mode, game));
        for (const std::string &tape : forms) {
            SCOPED_TRACE(tape + " " + (mode.empty() ? "" : mode[0]));
            Output got = run(plus(mode, tape));
            EXPECT_EQ(want.status, got.status);
            EXPECT_EQ(replaced(want.out, game, tape), got.out);
            EXPECT_EQ("", got.err);
        }
    }
}

// The recording made on a cassette deck, and each of two programs on one
// recording, by number and by name.
TEST(TakeGame, TheProgramThatProgramNames)
{
    const std::string two = TAPES + "island-then-attic.wav";
    struct Case {
        std::vector<std::string> args;
        std::string game;   // the .P file whose listing it gives
    } cases[] = {
        {{TAPES + "mine-cassette.wav"}, "mine.p"},
        {{two}, "island.p"},
        {{"--program", "1", two}, "island.p"},
        {{"--program", "2", two}, "attic.p"},
        {{two, "--program=2"}, "attic.p"},
        {{"--program", "ATTIC", two}, "attic.p"},
        {{"--program", "attic", two}, "attic.p"},    // letters in either case
        {{"--program", "Island", two}, "island.p"},
        {{"--program", "1", TAPES + "forest.p"}, "forest.p"},   // a .P holds one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        Output want = run({"-v", TAPES + c.game});
        Output got = run(plus(c.args, "-v"));
        EXPECT_EQ(0, got.status) << got.err;
        EXPECT_EQ(want.out, got.out);
    }
}

TEST(TakeGame, AProgramThatIsNotThere)
{
    const std::string two = TAPES + "island-then-attic.wav";
    const std::string game = TAPES + "forest.p";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--program", "3", two}, two + ": there is no program 3: it holds 2 programs\n"},
        {{"--program", "2", game}, game + ": there is no program 2: it holds 1 program\n"},
        {{"--program", "FOREST", two},
         two + ": no program is named FOREST (it holds 2 programs)\n"},
        {{"--program", "all", two},
         "--program all is for --convert and --scan: the listing takes one program\n"},
        {{"--json", "--program", "all", two},
         "--program all is for --convert and --scan: --json takes one program\n"},
        {{"--program", "0", two}, "--program takes a number from 1, a name or all, not 0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        Output r = run(c.args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ("", r.out);
    }
}

// A refused recording is one line that says where, with status 1, and no
// -o file is made or emptied; a refused program that was not asked for
// does not stop the reading.
TEST(TakeGame, ARefusedTapeMakesNoFile)
{
    const pb::Bytes island = file_program(TAPES + "island.p");
    const pb::Bytes attic = file_program(TAPES + "attic.p");
    const std::string bad = recording({{"ISLAND", island}, {"ATTIC", attic}}, "bad.wav",
                                      {{4000, 6}});   // a burst of 6 pulses
    const std::string out = temp_path("refused.lst");
    for (const char *mode : {"-v", "--json", "--dot", "--basic", "--vars", "--check"}) {
        SCOPED_TRACE(mode);
        remove(out.c_str());
        Output r = run({mode, "-o", out, bad});
        EXPECT_EQ(1, r.status);
        EXPECT_TRUE(timed_refusal(r.err, bad)) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(exists(out));

        FILE *f = fopen(out.c_str(), "w");
        fputs("kept\n", f);
        fclose(f);
        r = run({mode, "-o", out, bad});
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("kept\n", read_file(out));
    }
    Output want = run({"-v", TAPES + "attic.p"});
    Output r = run({"-v", "--program", "2", bad});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(want.out, r.out);
}

// A program whose structure is odd but whose every burst was clear is
// used, with a warning that says what is odd.
TEST(TakeGame, AnOddProgramIsWarnedOf)
{
    pb::Bytes odd = file_program(TAPES + "attic.p");
    odd.back() = 0;   // the byte before E_LINE is no end marker
    const std::string game = save_temp("odd.p", odd);
    for (const std::string &tape : {recording({{"ODD", odd}}, "odd.wav"),
                                    p81({{"ODD", odd}}, "odd.p81")}) {
        SCOPED_TRACE(tape);
        Output want = run({"-v", game});
        Output r = run({"-v", tape});
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(want.out, r.out);
        EXPECT_EQ(tape + ": program 1 (ODD): the byte before E_LINE is 0, not the end "
                         "marker 128\n",
                  r.err);
    }
    Output r = run({"-v", game});   // a .P is never judged so
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
}

// A WAV or a TZX is known by its first bytes, whatever its name; a .P81 by
// its name alone, so that a .P is never read as one.
TEST(TakeGame, FormsAreKnownByContentOrByName)
{
    const pb::Bytes forest = file_program(TAPES + "forest.p");
    const std::string want = run({TAPES + "forest.p"}).out;
    const std::string wav = save_tape("recording.p", file_program(TAPES + "forest-clean.wav"));
    const std::string tzx = save_tape("image.dat", file_program(TAPES + "forest.tzx"));
    EXPECT_EQ(want, run({wav}).out);
    EXPECT_EQ(want, run({tzx}).out);
    pb::Bytes named = sent("FOREST", forest);
    EXPECT_EQ(want, run({save_tape("upper.P81", named)}).out);
    Output r = run({save_temp("named.p", named)});   // a .P: the name is memory
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Cannot find BASIC line 4310\n", r.err);
}

// A file that will not read is reported as a .P file's always was, after
// its -o file is made; a tape that holds nothing says so.
TEST(TakeGame, TapesThatHoldNothing)
{
    const std::string folder = temp_path("");
    const std::string out = temp_path("nothing.lst");
    remove(out.c_str());
    Output r = run({"-o", out, folder});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(folder + ": Is a directory\n", r.err);
    EXPECT_TRUE(exists(out));

    tg::Signal quiet;
    quiet.s.assign(44100, 0.0);
    std::string w = tg::wav(quiet);
    const std::string silent = save_tape("silent.wav", pb::Bytes(w.begin(), w.end()));
    const std::string empty = save_tape("empty.p81", {});
    for (const std::string &tape : {silent, empty}) {
        r = run({"--basic", tape});
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(tape + ": holds no ZX81 program\n", r.err);
    }
}
