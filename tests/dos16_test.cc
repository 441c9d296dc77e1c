// The DOS program's behaviour, built for the host as zandrift-dos16: 16-bit
// figures, the DOS command tail, CR LF line ends on every stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"
#include "tape_support.h"

using namespace pb;
using namespace zt;

namespace {

std::string crlf(const std::string &s)
{
    std::string r;
    for (char c : s) {
        if (c == '\n')
            r += '\r';
        r += c;
    }
    return r;
}

// Line 4310 GOTO base, line 4100 whose number at offset 18 is `carry`, and
// O = objects; a message line 4474 and an O$ of one row.  The numbers keep
// their places in the lines whatever their digits: 4310 shows GOTO 5000 and
// 4100 MAXCARRIED=6.
Program game(double base, double objects, double carry)
{
    Program p;
    p.line(4100, cat({{TK_LET}, zx("MAXCARRIED=6"), {NUMBER_MARK}, num5(carry)}));
    p.line(4310, cat({{TK_GOTO}, zx("5000"), {NUMBER_MARK}, num5(base)}));
    p.line(4474, print_str("MESSAGE ONE"));
    p.num_var('O', objects);
    p.char_array2('O', 4, {"LAMP"});
    p.num_array('Q', {0});
    return p;
}

class Dos16 : public ::testing::Test {
protected:
    void SetUp() override { dir = make_folder(); }
    void TearDown() override
    {
        for (const char *f : {"/game.p", "/out.lst"})
            remove((dir + f).c_str());
        remove(dir.c_str());
        remove((dir + ".stdout").c_str());
        remove((dir + ".stderr").c_str());
    }
    Proc dos(const std::vector<std::string> &args)
    {
        return spawn(ZANDRIFT_DOS16_EXE, dir, args, "", "zandrift-dos16");
    }
    // Saves the game; `object` and `start` get the addresses of O$'s row
    // and Q's element (after O, 6 bytes, and O$, 12).
    void save(const Program &p)
    {
        p.save(dir + "/game.p");
        object = hex4(p.vars_start() + 6 + 8);
        start = hex4(p.vars_start() + 18 + 6);
        message = hex4(p.line_address(2));
    }
    std::string object, start, message;
    std::string dir;
};

TEST_F(Dos16, UsageNames)
{
    // -h and -? name the program ZANDRIFT; the other ways to the usage text
    // pass DOS's empty program name.
    struct {
        std::vector<std::string> args;
        int status;
        std::string name;
    } cases[] = {
        {{}, 0, ""},
        {{"-h"}, 0, "ZANDRIFT"},
        {{"-?"}, 0, "ZANDRIFT"},
        {{"game.p", "-HELP"}, 0, "ZANDRIFT"},
        {{"game.p", "other.p"}, 1, ""},
    };
    for (const auto &c : cases) {
        Proc r = dos(c.args);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(crlf(usage(c.name)), r.err);
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(0u, crlf(usage("")).find("Syntax:  {options} filename\r\n"));
}

TEST_F(Dos16, LinesEndWithCarriageReturnOnEveryStream)
{
    save(game(4464, 1, 6));
    Proc r = dos({"-sc", "-sm", "-sl", "-sn", "-sv", "-ss", "-sw", "game.p"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(crlf(HEADER + "408f: Player can carry 6 objects.\n\n"
                   "\n" + object + ": Object 1\n      LAMP\n\n"
                   "\n" + start + ": Object   1 is initially not created."),
              r.out);

    r = dos({"-o", "out.lst", "-so", "-sc", "-sv", "-ss", "-sw", "game.p"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(crlf(HEADER + "408f: Player can carry 6 objects.\n\n"
                   "\n\n" + message + ": Message 1\n      4474 PRINT \"MESSAGE ONE\"\n\n"),
              read_file(dir + "/out.lst"));

    r = dos({"-x"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Unknown option: -x\r\n", r.err);
}

TEST_F(Dos16, FiguresWrapAtSixteenBits)
{
    // A message base of 70000 is 4464 in 16 bits: 353 messages, the first in
    // line 4474.  O = 65537 is one object.  A carrying capacity of 65535
    // reads as -1, as a 16-bit int shows it.
    save(game(70000, 65537, 65535));
    Proc r = dos({"-sc", "-sl", "-sn", "-sv", "-ss", "-sw", "game.p"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(crlf(HEADER + "408f: Player can carry -1 objects.\n\n"
                   "\n" + object + ": Object 1\n      LAMP\n\n"
                   "\n" + message + ": Message 1\n      4474 PRINT \"MESSAGE ONE\"\n"
                   "\n" + start + ": Object   1 is initially not created."),
              r.out);

    // The host's 32-bit figures: no messages above 8999, 65537 objects of
    // which O$ holds one, a capacity of 65535.
    r = spawn(ZANDRIFT_EXE, dir, {"-sc", "-sl", "-sn", "-sv", "-ss", "-sw", "game.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Subscript 2 out of range in O$()\n", r.err);
    EXPECT_EQ(HEADER + "408f: Player can carry 65535 objects.\n\n"
                       "\n" + object + ": Object 1\n      LAMP\n",
              r.out);
}

TEST_F(Dos16, CommandTailSplitAtWhiteSpace)
{
    save(game(5000, 1, 6));
    const std::string skip_all_but_words = "-sc -sl -sm -sn -so -ss\t-sw";
    // One host argument holding blanks and a tab is several DOS arguments.
    Proc r = dos({skip_all_but_words, "game.p"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(crlf(HEADER + "408f: Player can carry 6 objects.\n\n"), r.out);

    // Only 28 arguments are taken: a file name as the 29th is not seen.
    std::vector<std::string> args(27, "-sc");
    args.push_back("game.p");
    r = dos(args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0u, r.out.find(crlf(HEADER)));
    args.insert(args.begin(), "-sc");
    r = dos(args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(crlf(usage("")), r.err);
    EXPECT_EQ("", r.out);
}

}  // namespace

// The DOS program reads .P81 tapes; a TZX file, a WAV recording and
// --convert, which its memory has no room for, are refused by name.
TEST_F(Dos16, TapesItReadsAndThoseItLeavesOut)
{
    const std::string tapes = zt::SHARED + "/zx81-tapes";
    Bytes p81 = zx_name("FOREST"), forest = file_program(tapes + "/forest.p");
    p81.insert(p81.end(), forest.begin(), forest.end());
    save_bytes(dir + "/out.lst", p81);   // a name the fixture removes
    Proc listed = spawn(ZANDRIFT_EXE, dir, {tapes + "/forest.p"});
    Proc r = dos({"--program", "FOREST", "out.lst"});   // a .P: no name
    EXPECT_EQ(1, r.status);
    rename((dir + "/out.lst").c_str(), (dir + "/game.p81").c_str());
    r = dos({"--program", "FOREST", "game.p81"});
    remove((dir + "/game.p81").c_str());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(crlf(listed.out), r.out);

    const std::string wav = tapes + "/forest-clean.wav", tzx = tapes + "/forest.tzx";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{tzx}, tzx + ": a TZX file, which the DOS program does not read\n"},
        {{"-v", wav}, wav + ": a WAV recording, which the DOS program does not read\n"},
        {{"--convert", tapes + "/forest.p", "-o", "NEW.WAV"},
         "--convert is not in the DOS program: its memory is too small for the tape "
         "writers\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        r = dos(c.args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(crlf(c.err), r.err);
        EXPECT_EQ("", r.out);
    }
    r = dos({"--scan", wav});
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("\t" + wav + ": a WAV recording, which the DOS "
                                           "program does not read\t"));
}
