// --convert: a program, or every program of a tape, written in the form
// that the -o file's extension names, whole or not at all, and read back
// as the same bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "support.h"
#include "tape_degrade.h"
#include "tape_support.h"

using namespace zt;

namespace {

const std::string TAPES = SHARED + "/zx81-tapes/";

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The bytes of the program that `tape` holds as its `number`th, by way of
// a conversion to a .P file.
std::string program_of(const std::string &tape, const std::string &number = "1")
{
    std::string p = temp_path("back.p");
    remove(p.c_str());
    Output r = run({"--convert", "--program", number, tape, "-o", p});
    EXPECT_EQ(0, r.status) << r.err;
    return exists(p) ? read_file(p) : "";
}

// The lines of a scan of `tape` after the header: each program's number
// and name.
std::string programs_on(const std::string &tape)
{
    Output r = run({"--scan", tape});
    std::string s, line;
    size_t at = r.out.find('\n') + 1;
    while (at < r.out.size()) {
        size_t end = r.out.find('\n', at);
        line = r.out.substr(at, end - at);
        std::vector<std::string> cols;
        for (size_t from = 0, tab;; from = tab + 1) {
            tab = line.find('\t', from);
            cols.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos)
                break;
        }
        s += cols.at(11) + " " + cols.at(12) + ";";   // the program and its name
        at = end + 1;
    }
    return s;
}

void keep(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
}

}  // namespace

// From every form the tapes come in to every form, and back: the same
// bytes, and the shared TZX exactly as an emulator wrote it.
TEST(Convert, EachFormToEachFormAndBack)
{
    const std::string game = read_file(TAPES + "forest.p");
    const char *ins[] = {"forest.p", "forest-clean.wav", "forest.tzx"};
    const char *outs[] = {"new.p", "NEW.81", "new.p81", "new.tzx", "New.WAV"};
    for (const char *in : ins) {
        for (const char *out : outs) {
            SCOPED_TRACE(std::string(in) + " -> " + out);
            std::string path = temp_path(out);
            remove(path.c_str());
            Output r = run({"--convert", TAPES + in, "-o", path});
            EXPECT_EQ(0, r.status) << r.err;
            EXPECT_EQ("", r.err);
            EXPECT_EQ("", r.out);
            EXPECT_EQ(game, program_of(path));
        }
    }
    std::string tzx = temp_path("forest.tzx");
    run({"--convert", "--name", "forest", TAPES + "forest.p", "-o", tzx});
    EXPECT_EQ(read_file(TAPES + "forest.tzx"), read_file(tzx));
}

// The name on the tape: --name, else the source tape's, else the -o
// file's base name in capitals; what the ZX81 lacks left out, PROGRAM for
// a name left empty.
TEST(Convert, TheNameOnTheTape)
{
    struct Case {
        std::vector<std::string> args;
        std::string out, name;
    } cases[] = {
        {{TAPES + "forest.p"}, "my game.p81", "MY GAME"},
        {{TAPES + "forest.p"}, "dir.x/mine.tzx", "MINE"},
        {{TAPES + "forest-clean.wav"}, "other.tzx", "FOREST"},
        {{"--name", "Cave (1982)", TAPES + "forest-clean.wav"}, "other.wav", "CAVE (1982)"},
        {{"--name", "\xc3\xa9t\xc3\xa9 \xc2\xa3" "5!", TAPES + "forest.p"}, "x.p81",
         "T \xc2\xa3" "5"},
        {{"--name", "", TAPES + "forest.tzx"}, "x.tzx", "PROGRAM"},
        {{TAPES + "forest.p"}, "_.wav", "PROGRAM"},
    };
    mkdir(temp_path("dir.x").c_str(), 0755);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.out);
        std::string path = temp_path(c.out);
        std::vector<std::string> args = {"--convert", "-o", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Output r = run(args);
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ("1 " + c.name + ";", programs_on(path));
    }
}

// --program all copies every program of a tape, in order, into a form
// that holds several; --rate sets a WAV's rate.
TEST(Convert, EveryProgramAndTheRate)
{
    const std::string two = TAPES + "island-then-attic.wav";
    for (const char *out : {"both.p81", "both.tzx", "both.wav"}) {
        SCOPED_TRACE(out);
        std::string path = temp_path(out);
        Output r = run({"--convert", "--program", "all", two, "-o", path});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ("1 ISLAND;2 ATTIC;", programs_on(path));
        EXPECT_EQ(read_file(TAPES + "island.p"), program_of(path, "1"));
        EXPECT_EQ(read_file(TAPES + "attic.p"), program_of(path, "2"));
    }
    std::string attic = temp_path("attic.tzx");
    run({"--convert", "--program", "ATTIC", two, "-o", attic});
    EXPECT_EQ("1 ATTIC;", programs_on(attic));

    std::string slow = temp_path("slow.wav");
    Output r = run({"--convert", "--rate=22050", TAPES + "attic.p", "-o", slow});
    EXPECT_EQ(0, r.status) << r.err;
    std::string w = read_file(slow);
    ASSERT_GT(w.size(), 44u);
    EXPECT_EQ(22050u, (unsigned char)w[24] | (unsigned char)w[25] << 8 |
                          (unsigned char)w[26] << 16);
    EXPECT_EQ(read_file(TAPES + "attic.p"), program_of(slow));
}

// What --convert refuses: nothing is written, and a file already there
// keeps its bytes.
TEST(Convert, Refusals)
{
    tg::Bytes sent = zx_name("ATTIC");
    pb::Bytes attic = file_program(TAPES + "attic.p");
    sent.insert(sent.end(), attic.begin(), attic.end());
    std::string w = tg::wav(tg::render(sent, 44100, tg::Speed(), 0.5, 0.3, {{3000, 6}}));
    const std::string bad = save_tape("bad.wav", pb::Bytes(w.begin(), w.end()));
    const std::string game = TAPES + "attic.p";
    const std::string out = temp_path("kept.wav");
    struct Case {
        std::vector<std::string> args;
        std::string err;   // its start
    } cases[] = {
        {{"--convert", game}, "--convert writes the form that -o's extension names"},
        {{"--convert", game, "-o", temp_path("x.txt")},
         temp_path("x.txt") + ": --convert writes .p, .81, .p81, .tzx or .wav files"},
        {{"--convert", "--program", "all", game, "-o", temp_path("x.p")},
         temp_path("x.p") + ": a .P file holds one program"},
        {{"--convert", bad, "-o", out}, bad + ": 0:"},
        {{"--convert", "--program", "all", bad, "-o", out}, bad + ": 0:"},
        {{"--convert", "--program", "2", game, "-o", out},
         game + ": there is no program 2: it holds 1 program"},
        {{"--convert", temp_path("nosuch.p"), "-o", out},
         temp_path("nosuch.p") + ": No such file or directory"},
        {{"--convert", "-o", out}, "--convert needs a file to convert"},
        {{"--convert", out, "-o", out}, "Output file is the input file: " + out},
        {{"--convert", game, "-o", temp_path("no-folder/x.wav")},
         temp_path("no-folder/x.wav") + ": No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.err);
        keep(out, "the user's file\n");
        Output r = run(c.args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(0u, r.err.find(c.err)) << r.err;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ("the user's file\n", read_file(out));
        EXPECT_FALSE(exists(temp_path("x.p")) || exists(temp_path("x.txt")));
    }
}

// A program that no ZX81 could load from a tape is refused for a tape
// form, and still converts to a .P; a program the witness finds odd
// converts unchanged, with its warning.
TEST(Convert, ProgramsAZX81WouldNotLoad)
{
    pb::Bytes cut = file_program(TAPES + "attic.p");
    cut.resize(cut.size() / 2);
    const std::string short_p = save_temp("short.p", cut);
    std::string out = temp_path("short.wav");
    Output r = run({"--convert", short_p, "-o", out});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.find(short_p + ": the program's")) << r.err;
    EXPECT_FALSE(exists(out));
    std::string again = temp_path("again.p");
    r = run({"--convert", short_p, "-o", again});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(read_file(short_p), read_file(again));

    pb::Bytes odd = file_program(TAPES + "attic.p");
    odd.back() = 0;
    const std::string odd_p = save_temp("odd.p", odd);
    std::string p81 = temp_path("odd.p81");
    r = run({"--convert", odd_p, "-o", p81});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(read_file(odd_p), program_of(p81));
    r = run({"--convert", p81, "-o", temp_path("odd.wav")});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(p81 + ": program 1 (ODD): the byte before E_LINE is 0, not the end marker 128\n",
              r.err);
    EXPECT_EQ(read_file(odd_p), program_of(temp_path("odd.wav")));
}
