// --apply: a game's own export gives the game back; a changed text moves
// what follows it, and every system variable that points there, by the
// bytes it gained or lost; a refusal leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apply/newimage.h"
#include "support.h"
#include "tape_support.h"
#include "zx81/sysvars.h"

using namespace zt;

namespace {

const std::string EXAMPLES = ZANDRIFT_SOURCE_DIR "/examples/";

// The system variables that point into the program and past it.
const long POINTERS[] = {SYS_D_FILE, SYS_DF_CC, SYS_VARS, SYS_DEST, SYS_E_LINE,
                         SYS_CH_ADD, SYS_X_PTR, SYS_STKBOT, SYS_STKEND, SYS_NXTLIN};

std::string write_temp(const std::string &name, const std::string &text)
{
    std::string path = temp_path(name);
    pb::save_bytes(path, pb::Bytes(text.begin(), text.end()));
    return path;
}

std::string export_of(const std::string &game)
{
    Output o = run({"--json", game});
    EXPECT_EQ(0, o.status) << o.err;
    return o.out;
}

// A game made by changing bytes of another, kept as a fuzzing seed as
// every image a test lists is.
std::string save_game(const std::string &name, const std::string &image)
{
    return save_temp(name, pb::Bytes(image.begin(), image.end()));
}

// --apply of the game's own export gives the game back, byte for byte.
void expect_given_back(const std::string &game)
{
    std::string out = temp_path("given-back.p");
    Output o = run({"--apply", write_temp("own.json", export_of(game)), game, "-o", out});
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_TRUE(read_file(game) == read_file(out)) << game;
}

// The export of `game` with its first `from` changed to `to`, applied.
Output apply_changed(const std::string &game, const std::string &from,
                     const std::string &to, const std::string &out)
{
    std::string doc = export_of(game);
    size_t at = doc.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        doc.replace(at, from.size(), to);
    return run({"--apply", write_temp("edited.json", doc), game,
                "-o", out});
}

unsigned word(const std::string &image, long address)
{
    long i = address - VERSN;
    return (unsigned char)image[i] | (unsigned char)image[i + 1] << 8;
}

// The address of the line numbered `number` in a .P file's image.
long line_at(const std::string &image, unsigned number)
{
    long a = PROG_START, d_file = word(image, SYS_D_FILE);
    while (a < d_file) {
        long i = a - VERSN;
        unsigned n = (unsigned char)image[i] << 8 | (unsigned char)image[i + 1];
        if (n == number)
            return a;
        a += 4 + word(image, a + 2);
    }
    ADD_FAILURE() << "no line " << number;
    return 0;
}

}  // namespace

TEST(Apply, OwnExportGivesTheGameBack)
{
    for (const char *name : {"demo.p", "tower.p"}) {
        std::string game = EXAMPLES + name, out = temp_path("again.p");
        std::string doc = write_temp("own.json", export_of(game));
        for (int round = 0; round < 2; round++) {   // fresh state each run
            Output o = run({"--apply", doc, game, "-o", out});
            ASSERT_EQ(0, o.status) << o.err;
            EXPECT_EQ("", o.out + o.err);
            EXPECT_TRUE(read_file(game) == read_file(out)) << name;
        }
    }
}

// Message line 5020 of the example game, made longer and shorter.
TEST(Apply, AChangedLineMovesWhatFollows)
{
    const std::string old_text = "SPUTTERS AND GOES OUT.";
    const struct {
        std::string text;
        long gained;
    } cases[] = {
        {"SPUTTERS, FLICKERS AND GOES OUT.", 10},
        {"GOES OUT.", -13},
    };
    const std::string game = EXAMPLES + "demo.p";
    const std::string before = read_file(game);
    const long line = line_at(before, 5020);
    const long next = line + 4 + word(before, line + 2);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = temp_path("moved.p");
        Output o = apply_changed(game, old_text, c.text, out);
        ASSERT_EQ(0, o.status) << o.err;
        std::string after = read_file(out);
        ASSERT_EQ((long)before.size() + c.gained, (long)after.size());
        // Each pointer past the line moves with what it points at.
        for (long sv : POINTERS) {
            long old = word(before, sv);
            EXPECT_EQ(old > line ? old + c.gained : old, (long)word(after, sv)) << sv;
            for (long k = 0; k < 2; k++)
                after[sv - VERSN + k] = before[sv - VERSN + k];
        }
        EXPECT_EQ(word(before, line + 2) + c.gained, word(after, line + 2));
        // Up to the line and from the line after it on, the same bytes.
        EXPECT_TRUE(before.compare(0, line + 2 - VERSN, after, 0, line + 2 - VERSN) == 0);
        EXPECT_TRUE(before.compare(next - VERSN, std::string::npos, after,
                                   next + c.gained - VERSN, std::string::npos) == 0);
    }
}

// A refusal: one line naming the member and the character, status 1, and
// the -o file as it was, whether it was there or not.
TEST(Apply, ARefusalLeavesTheFilesAsTheyWere)
{
    const std::string game = EXAMPLES + "demo.p";
    const std::string kept = write_temp("kept.p", "what was here");
    const std::string absent = temp_path("absent.p");
    for (const std::string &out : {kept, absent}) {
        Output o = apply_changed(game, "SPUTTERS", "SPUTTERS~", out);
        EXPECT_EQ(1, o.status);
        EXPECT_EQ("", o.out);
        EXPECT_NE(std::string::npos,
                  o.err.find("messages[1].lines[0].text (line 5020): the ZX81 has no character \"~\"\n"))
            << o.err;
        EXPECT_EQ(1, std::count(o.err.begin(), o.err.end(), '\n'));
    }
    EXPECT_EQ("what was here", read_file(kept));
    EXPECT_FALSE(std::ifstream(absent).good());
}

// The files this process has open.
size_t open_files()
{
    size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        n++;
    }
    return n;
}

// A document refused part way through is closed all the same, so that many
// runs in one process (the tests, the fuzzer) leave no file open.
TEST(Apply, ARefusedDocumentIsClosed)
{
    const std::string game = EXAMPLES + "demo.p";
    const std::string out = temp_path("closed.p");
    std::string changed = export_of(game);
    changed.replace(changed.find("SPUTTERS"), 8, "SPUTTERS~");
    for (const std::string &text : {
             std::string("{\"format\": 1, \"messages\": ["),   // cut off
             std::string("{\"format\": 1, \"carry\": \"x\"}"),   // no such member there
             changed,                                             // a text the ZX81 cannot hold
         }) {
        std::string doc = write_temp("refused.json", text);
        size_t before = open_files();
        Output o = run({"--apply", doc, game, "-o", out});
        EXPECT_EQ(1, o.status) << text.substr(0, 40);
        EXPECT_EQ(before, open_files()) << text.substr(0, 40) << ": " << o.err;
    }
}

// In the directions layout an exit's word number is its direction, and a
// destination must be a number the array can hold: anything else is
// refused, not dropped.
TEST(Apply, ExitsOfTheDirectionsLayout)
{
    const std::string game = EXAMPLES + "tower.p";
    const std::string exit = "\"number\": 1,\n            \"word\": \"NORT\"\n          },\n"
                             "          \"to\": 2";
    const struct {
        std::string to, message;
    } cases[] = {
        {"\"number\": 5,\n            \"word\": \"NORT\"\n          },\n          \"to\": 2",
         "an exit's word number is its direction, from 1 to 4\n"},
        {"\"number\": 1,\n            \"word\": \"NORT\"\n          },\n"
         "          \"to\": 4294967298",
         "expected a destination, a whole number, found 4294967298\n"},
        {"\"number\": 1,\n            \"word\": \"NORT\"\n          },\n          \"to\": 123",
         "connections[0]: destination 123 does not fit the 2 characters of an element "
         "of M$\n"},
    };
    for (const auto &c : cases) {
        std::string out = temp_path("exits.p");
        std::remove(out.c_str());
        Output o = apply_changed(game, exit, c.to, out);
        EXPECT_EQ(1, o.status) << c.to;
        EXPECT_EQ(c.message, o.err.substr(o.err.size() < c.message.size()
                                              ? 0 : o.err.size() - c.message.size()))
            << o.err;
        EXPECT_FALSE(std::ifstream(out).good());
    }
    // Direction 2 added to location 1 shows in the listing of the new game.
    std::string out = temp_path("exits.p");
    Output o = apply_changed(game, exit, exit + "\n        },\n        {\n          \"word\": "
                                             "{\n            \"number\": 2\n          },\n"
                                             "          \"to\": 3", out);
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_NE(std::string::npos, run({out}).out.find("      SOUT to   3")) << run({out}).out;
}

// M$ of this damaged file has dimensions that need far more than its
// length holds, as the game reads it: unchanged, it is kept as it stands;
// changed, it is refused, for it cannot be laid out as the game reads it.
TEST(Apply, AnArrayItsDimensionsDoNotDescribe)
{
    const std::string game = ZANDRIFT_SOURCE_DIR "/tests/fuzz/regressions/slow-dim-walk.p";
    expect_given_back(game);

    std::string out = temp_path("changed.p");
    Output o = apply_changed(game, "\"address\": 16596,\n      \"exits\": []",
                      "\"exits\": [{\"word\": {\"number\": 1}, \"to\": 1}]", out);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("The game's array M$ is not as long as its dimensions make it, so the "
              "document's changes to it cannot be laid out\n", o.err);
    EXPECT_FALSE(std::ifstream(out).good());
}

// Object words given for a game that has no T$ to hold them are refused,
// not dropped.
TEST(Apply, ASectionWithNoArrayToHoldIt)
{
    std::string image = read_file(EXAMPLES + "demo.p");
    const long t_array = 0x4df6;   // T$(9, 4) of the example game
    ASSERT_EQ(0xD9, (unsigned char)image[t_array - VERSN]);
    image[t_array - VERSN] = (char)(0xC0 | (('U' - 27) & 31));   // now U$
    const std::string game = save_game("no-t.p", image);
    std::string out = temp_path("no-t-new.p");
    Output o = apply_changed(game, "\"object_words\": []",
                             "\"object_words\": [{\"text\": \"0101\"}]", out);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("The game has no array T$ to hold the document's object_words\n", o.err);
    EXPECT_FALSE(std::ifstream(out).good());
}

// O$ and Q may have rows past the object count O, which the game does not
// read.  They are kept: the own export gives the game back, and a document
// with one object more fills the next row and leaves the last as it was.
TEST(Apply, RowsPastTheObjectCount)
{
    std::string image = read_file(EXAMPLES + "demo.p");
    const long o_number = 0x4c88;   // O = 10 of the example game, O$(10, 21), Q(10)
    ASSERT_EQ(0x74, (unsigned char)image[o_number - VERSN]);
    const char eight[] = {'\x84', 0, 0, 0, 0};
    image.replace(o_number + 1 - VERSN, 5, eight, 5);
    const std::string game = save_game("o-is-8.p", image);
    expect_given_back(game);

    std::string doc = export_of(game), out = temp_path("o-is-8-new.p");

    const std::string last_object = "\"text\": \"A GOLD SOVEREIGN (\xc2\xa3" "1)\"\n    }";
    const std::string last_start = "\"address\": 19577,\n      \"location\": 0\n    }";
    for (const auto &edit : {std::make_pair(last_object, ",\n    {\"text\": \"A NEW THING\"}"),
                             std::make_pair(last_start, ",\n    {\"location\": 4}")}) {
        size_t at = doc.find(edit.first);
        ASSERT_NE(std::string::npos, at) << edit.first;
        doc.insert(at + edit.first.size(), edit.second);
    }
    Output o = run({"--apply", write_temp("more.json", doc), game, "-o", out});
    ASSERT_EQ(0, o.status) << o.err;
    std::string vars = run({"--vars", out}).out;
    for (const char *shown : {"O$(10, 21)\n", "O$(9) = \"A NEW THING          \"\n",
                              "O$(10) = \"AN OPEN SEA CHEST    \"\n", "Q(10)\n",
                              "Q(9) = 4\n", "Q(10) = 0\n", "O = 9\n"})
        EXPECT_NE(std::string::npos, vars.find(shown)) << shown << "\n" << vars;
    EXPECT_NE(std::string::npos, run({out}).out.find("Object   9 ")) << run({out}).out;
}

// A start location is a 32-bit number, as the listing reads it: the
// lowest is written, one past either end is refused.
TEST(Apply, StartLocationsOfThirtyTwoBits)
{
    const std::string game = EXAMPLES + "demo.p";
    const std::string first = "\"address\": 19542,\n      \"location\": 3";
    const struct {
        const char *location, *listed;
    } cases[] = {
        {"-2147483648", "Object   1 is initially in room -2147483648."},
        {"-2147483649", 0},
        {"2147483648", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        std::string out = temp_path("starts.p");
        std::remove(out.c_str());
        Output o = apply_changed(game, first, "\"location\": " + std::string(c.location), out);
        if (!c.listed) {
            EXPECT_EQ(1, o.status);
            EXPECT_NE(std::string::npos,
                      o.err.find("start_positions[0].location: expected a location, a whole "
                                 "number from -2147483648 to 2147483647, found "
                                 + std::string(c.location) + "\n"))
                << o.err;
            EXPECT_FALSE(std::ifstream(out).good());
            continue;
        }
        ASSERT_EQ(0, o.status) << o.err;
        EXPECT_NE(std::string::npos, run({out}).out.find(c.listed)) << run({out}).out;
    }
}

// A file cut short in T$, as a tape image may be: the game reads the
// missing bytes as the machine holds them.  Unchanged, T$ is kept as the
// file has it; changed, it is laid out whole.
TEST(Apply, AnArrayTheFileCutsOff)
{
    const long t_end = 0x4e22;   // past T$(9, 4) of the example game
    const std::string game =
        save_game("cut.p", read_file(EXAMPLES + "demo.p").substr(0, 0x4e10 - VERSN));
    expect_given_back(game);

    std::string out = temp_path("cut-new.p");
    Output o = apply_changed(game, "\"text\": \"1201\"", "\"text\": \"1202\"", out);
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_EQ(t_end - VERSN, (long)read_file(out).size());
    std::string listed = run({out}).out;
    EXPECT_NE(std::string::npos, listed.find("4dfe: Object   2 name KEY \n")) << listed;
}

// Lines are given by number, and a damaged program may hold several of
// one number: a system message numbered as an engine line before it, two
// system messages of one number, and a location's line that is also a
// message's, in a game whose locations run into its messages.
TEST(Apply, LinesThatShareANumber)
{
    std::string image = read_file(EXAMPLES + "demo.p");
    const long line_200 = 0x40ed;   // 0200 PRINT "I DO NOT UNDERSTAND.", after 0110 INPUT I$
    ASSERT_EQ(200u, (unsigned char)image[line_200 - VERSN] << 8 | (unsigned char)image[line_200 + 1 - VERSN]);
    image[line_200 + 1 - VERSN] = (char)110;   // now 0110, as the engine's line
    const std::string game = save_game("two-110.p", image);
    expect_given_back(game);
    std::string out = temp_path("two-110-new.p");
    Output o = apply_changed(game, "I DO NOT UNDERSTAND.", "WHAT?", out);
    ASSERT_EQ(0, o.status) << o.err;
    std::string basic = run({"--basic", out}).out;
    EXPECT_NE(std::string::npos, basic.find(": 0110 INPUT I$\n")) << basic;
    EXPECT_NE(std::string::npos, basic.find(": 0110 PRINT \"WHAT?\"\n")) << basic;

    // Two system messages numbered 0200: each piece goes to its line, in
    // order, and a third is refused.
    image = read_file(EXAMPLES + "demo.p");
    const long line_300 = 0x4118;   // 0300 PRINT "YOU CANNOT GO THAT WAY."
    image[line_300 + 1 - VERSN] = (char)200;
    image[line_300 - VERSN] = 0;
    const std::string twice = save_game("two-200.p", image);
    expect_given_back(twice);
    o = apply_changed(twice, "YOU CANNOT GO THAT WAY.", "NO WAY.", out);
    ASSERT_EQ(0, o.status) << o.err;
    basic = run({"--basic", out}).out;
    EXPECT_NE(std::string::npos,
              basic.find(": 0200 PRINT \"I DO NOT UNDERSTAND.\"\n4109: 0210 GOTO 100\n4118: 0200 PRINT \"NO WAY.\"\n"))
        << basic;
    o = apply_changed(twice, "\"system_messages\": [",
                      "\"system_messages\": [{\"number\": 200, \"text\": \" PRINT \\\"AGAIN\\\"\"},", out);
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("The document gives line 200 3 times, and the game has 2 lines of that number\n",
              o.err);

    const std::string overlap =
        ZANDRIFT_SOURCE_DIR "/tests/fuzz/regressions/locations-that-are-messages.p";
    const std::string text = "WORK GREASE INTO";   // line 8510: location 51 and message 1
    std::string doc = export_of(overlap);
    size_t first = doc.find(text), second = doc.find(text, first + 1);
    ASSERT_NE(std::string::npos, second);
    doc.replace(second, text.size(), "RUB GREASE INTO");
    o = run({"--apply", write_temp("one.json", doc), overlap, "-o", out});
    EXPECT_EQ(1, o.status);
    EXPECT_NE(std::string::npos,
              o.err.find("messages[0].lines[0].number (line 8510): line 8510 is given twice, "
                         "with two texts (the other at locations[6].lines[0])\n"))
        << o.err;
    doc.replace(first, text.size(), "RUB GREASE INTO");
    o = run({"--apply", write_temp("both.json", doc), overlap, "-o", out});
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_NE(std::string::npos, run({"--basic", out}).out.find("8510 PRINT \"YOU RUB GREASE INTO"));
}

// The new game is written whole or not at all: on a disk that fills, a new
// -o file is not made and an existing one keeps its bytes, with one
// message and status 1; a device is written directly, its error reported.
TEST(Apply, AFullDiskLeavesTheFilesAsTheyWere)
{
    std::string folder = make_folder();
    const std::string game = read_file(EXAMPLES + "demo.p");
    const std::string kept = read_file(EXAMPLES + "tower.p");
    pb::save_bytes(folder + "/game.p", pb::Bytes(game.begin(), game.end()));
    pb::save_bytes(folder + "/kept.p", pb::Bytes(kept.begin(), kept.end()));
    std::string doc = export_of(folder + "/game.p");
    pb::save_bytes(folder + "/game.json", pb::Bytes(doc.begin(), doc.end()));
    struct Case {
        const char *out;
        long limit;      // bytes a file may grow to; -1: no limit
        const char *err;
    } cases[] = {
        {"new.p", 1000, "new.p: File too large\n"},
        {"kept.p", 1000, "kept.p: File too large\n"},
        {"/dev/full", -1, "/dev/full: No space left on device\n"},
    };
    for (const Case &c : cases) {
        Proc r = spawn(ZANDRIFT_EXE, folder, {"--apply", "game.json", "game.p", "-o", c.out},
                       "", "zandrift", c.limit);
        SCOPED_TRACE(c.out);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_TRUE(kept == read_file(folder + "/kept.p"));
        EXPECT_FALSE(std::ifstream(folder + "/new.p").good());
        EXPECT_FALSE(std::ifstream(folder + "/.zandrift00.tmp").good());
    }
    Proc r = spawn(ZANDRIFT_EXE, folder, {"--apply", "game.json", "game.p", "-o", "kept.p"});
    EXPECT_EQ(0, r.status);   // with room on the disk: the game again
    EXPECT_TRUE(game == read_file(folder + "/kept.p"));
}

// A document that ended with a failure is refused with its message, whose
// control codes are escaped: no escape sequence reaches the terminal.
TEST(Apply, ADocumentsFailureIsShownEscaped)
{
    std::string doc = write_temp("failed.json",
                                 "{\"format\": 1, \"failure\": \"boom\\u001b[2J\\nfake: ok\"}");
    std::string out = temp_path("failed.p");
    Output o = run({"--apply", doc, EXAMPLES + "demo.p", "-o", out});
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("boom\\x1b[2J\\nfake: ok\n", o.err);
    EXPECT_FALSE(std::ifstream(out).good());
}

// A 16K ZX81 lays out its whole display file at the first CLS, so a game
// saved with a collapsed one must leave room for it and for running:
// message 2 grown to the last byte that fits is taken, one more is not.
TEST(Apply, TheSixteenKLimitToTheByte)
{
    const std::string game = EXAMPLES + "demo.p", image = read_file(game);
    const long display = (long)word(image, SYS_VARS) - (long)word(image, SYS_D_FILE);
    ASSERT_LT(display, FULL_DISPLAY);   // saved collapsed, as a 1K machine saves it
    const long room = SIXTEEN_K_TOP - ((long)word(image, SYS_STKEND)
                                       + (FULL_DISPLAY - display) + RUNNING_ROOM);
    ASSERT_GT(room, 0);
    const std::string out = temp_path("full.p");
    for (long more : {room, room + 1, room + 2}) {
        SCOPED_TRACE(more);
        std::remove(out.c_str());
        Output o = apply_changed(game, "SPUTTERS", "SPUTTERS" + std::string((size_t)more, 'X'), out);
        if (more == room) {
            ASSERT_EQ(0, o.status) << o.err;
            EXPECT_EQ(image.size() + (size_t)more, read_file(out).size());
            continue;
        }
        EXPECT_EQ(1, o.status);
        EXPECT_EQ("The new game needs " + std::string(more == room + 1 ? "1 byte" : "2 bytes")
                      + " more than a 16K ZX81 has (with its display file at its full 793 "
                        "bytes, and " + std::to_string(RUNNING_ROOM) + " bytes to run in)\n",
                  o.err);
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

// O$ grows in width for a longer object text; every other row is padded
// to the new width with spaces.
TEST(Apply, ObjectTextsWidenTheirArray)
{
    const std::string game = EXAMPLES + "demo.p", out = temp_path("wide.p");
    const std::string longer = "A BRASS KEY WITH A RED RIBBON";   // 29 characters, O$ has 21
    Output o = apply_changed(game, "\"A BRASS KEY          \"", "\"" + longer + "\"", out);
    ASSERT_EQ(0, o.status) << o.err;
    std::string vars = run({"--vars", out}).out;
    for (const std::string &shown : {std::string("O$(10, 29)\n"), "O$(1) = \"" + longer + "\"\n",
                                     std::string("O$(2) = \"AN UNLIT LANTERN             \"\n")})
        EXPECT_NE(std::string::npos, vars.find(shown)) << shown << "\n" << vars;
}

// M$(rooms, directions, n) with more than four directions: the game's
// exits are directions 1 to 4, and the elements past them stay as they
// were when an exit changes.
TEST(Apply, ElementsPastTheFourthDirectionStay)
{
    pb::Program p;
    p.line(4310, msgs_line());
    p.line(8010, pb::print_str("ROOM ONE"));
    p.line(8020, pb::print_str("ROOM TWO"));
    p.num_var('O', 1);
    p.char_array2('A', 12, {"0100A01.D01"});
    p.char_array2('C', 6, {"A01.L"});
    p.char_array2('O', 4, {"LAMP"});
    p.num_array('Q', {1});
    p.char_array3('M', 2, 6, 2, {"2", "", "", "", "77", "88", "", "1", "", "", "66", "55"});
    p.char_array2('V', 6, {"01NORT", "02SOUT"});
    const std::string game = save_temp("six-directions.p", p.build()), out = temp_path("six.p");
    expect_given_back(game);
    Output o = apply_changed(game, "\"to\": 2", "\"to\": 1", out);
    ASSERT_EQ(0, o.status) << o.err;
    std::string vars = run({"--vars", out}).out;
    for (const char *shown : {"M$(1, 1) = \"1 \"", "M$(1, 5) = \"77\"", "M$(1, 6) = \"88\"",
                              "M$(2, 5) = \"66\"", "M$(2, 6) = \"55\""})
        EXPECT_NE(std::string::npos, vars.find(shown)) << shown << "\n" << vars;
}

// With two -o options the new game goes to the second, as the output of
// every other mode does.
TEST(Apply, TheLastOutputFileTakesTheGame)
{
    const std::string game = EXAMPLES + "tower.p";
    const std::string first = temp_path("first.p"), second = temp_path("second.p");
    std::remove(first.c_str());
    Output o = run({"--apply", write_temp("own.json", export_of(game)), game, "-o", first,
                    "-o", second});
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_TRUE(read_file(game) == read_file(second));
    EXPECT_FALSE(std::ifstream(first).good() && read_file(first) == read_file(game));
}

// Lower-case a to j are the ZX81's graphics: a text that brings them in is
// taken, with a warning that names its place and only the letters it brought.
TEST(Apply, LowerCaseLettersBecomeGraphics)
{
    const std::string game = EXAMPLES + "demo.p", once = temp_path("once.p");
    Output o = apply_changed(game, "THE IRON DOOR IS LOCKED.", "THE IRON DOOR IS LOCKED. aba", once);
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_EQ("message 4 (messages[3]), line 5040: \"a\", \"b\" become ZX81 graphics: the ZX81 "
              "has no lower-case letters\n", o.err);
    EXPECT_NE(std::string::npos, run({"--basic", once}).out.find("5040 PRINT \"THE IRON DOOR IS LOCKED. aba\""));

    const std::string twice = temp_path("twice.p");
    o = apply_changed(once, "LOCKED. aba", "LOCKED. abad", twice);   // only "d" is new
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_EQ("message 4 (messages[3]), line 5040: \"d\" becomes a ZX81 graphic: the ZX81 "
              "has no lower-case letters\n", o.err);
    o = apply_changed(once, "LOCKED. aba", "LOCKED. ab", twice);   // fewer: no news
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_EQ("", o.err);
}

// A game on a tape is edited as its .P file is, and the new game may go to
// any tape form: each gives the same bytes as the new .P file, and the
// name on the tape is the game's own.
TEST(Apply, FromATapeAndToATape)
{
    const std::string tapes = zt::SHARED + "/zx81-tapes/";
    const std::string from = "A DUSTY ATTIC", to = "A DARK, DUSTY LOFT";
    std::string doc = export_of(tapes + "attic.p");
    size_t at = doc.find(from);
    ASSERT_NE(std::string::npos, at);
    doc.replace(at, from.size(), to);
    std::string plain = temp_path("plain.p");
    Output o = run({"--apply", write_temp("attic.json", doc), tapes + "attic.p", "-o", plain});
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_NE(std::string::npos, run({"-sc", plain}).out.find(to));
    for (const char *out : {"new.p81", "new.tzx", "new.wav"}) {
        SCOPED_TRACE(out);
        std::string path = temp_path(out);
        o = run({"--apply", write_temp("attic.json", doc), "--program", "2",
                 tapes + "island-then-attic.wav", "-o", path});
        ASSERT_EQ(0, o.status) << o.err;
        std::string back = temp_path("back.p");
        o = run({"--convert", path, "-o", back});
        ASSERT_EQ(0, o.status) << o.err;
        EXPECT_TRUE(read_file(plain) == read_file(back));
        o = run({"--scan", path});
        EXPECT_NE(std::string::npos, o.out.find("\t1\tATTIC\tATTIC\t")) << o.out;
    }
    std::string named = temp_path("named.tzx");
    o = run({"--apply", write_temp("attic.json", doc), tapes + "attic.p", "--name", "LOFT",
             "-o", named});
    ASSERT_EQ(0, o.status) << o.err;
    EXPECT_NE(std::string::npos, run({"--scan", named}).out.find("\t1\tLOFT\tLOFT\t"));
}

// A location whose first line is a bare RETURN (the game shows nothing
// there, and the lines after it are unreachable): its own export gives it
// back.
TEST(Apply, ALocationThatBeginsWithReturn)
{
    pb::Program p;
    p.line(4310, msgs_line());
    p.line(8010, pb::cat({{pb::TK_PRINT}, pb::str("HALL")}));
    p.line(8020, {pb::TK_RETURN});
    p.line(8021, pb::cat({{pb::TK_PRINT}, pb::str("NEVER SHOWN")}));
    p.line(8030, pb::cat({{pb::TK_PRINT}, pb::str("YARD")}));
    p.num_var('O', 1);
    p.char_array2('O', 6, {"LAMP"});
    p.num_array('Q', {2});
    p.char_array2('M', 8, {"01020203", "0301", ""});
    p.char_array2('V', 6, {"01NORTH", "02UP", "03IN"});
    p.char_array2('A', 20, {""});
    p.char_array2('C', 16, {""});
    std::string game = save_temp("return-first.p", p.build());
    expect_given_back(game);
    std::string out = temp_path("return-first-edited.p");
    Output o = apply_changed(game, "NEVER SHOWN", "STILL HIDDEN", out);
    ASSERT_EQ(0, o.status) << o.err;
    Output listed = run({"-sc", "-so", "-sm", "-sn", "-sv", "-ss", "-sw", out});
    EXPECT_NE(std::string::npos, listed.out.find("Location 2\n      8021 PRINT \"STILL HIDDEN\"\n"))
        << listed.out;
}
