// --basic: every line of the program with its address, and a damaged line
// ending the walk with a message after the lines before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

using namespace pb;
using namespace zt;

namespace {

Program two_lines()
{
    Program p;
    p.line(10, cat({{TK_PRINT}, str("A"), {SEMI}, str("B")}));
    p.line(20, cat({{TK_LET}, zx("X="), number(5)}));
    return p;
}

std::string lines(const Program &p)
{
    return hex4(p.line_address(0)) + ": 0010 PRINT \"A\";\"B\"\n" +
           hex4(p.line_address(1)) + ": 0020 LET X=5\n";
}

}  // namespace

// Lines in their order, with no test of their numbers' order, to D_FILE.
TEST(Program, EveryLineToTheDisplayFile)
{
    Program p = two_lines();
    p.line(5, {TK_CLS}).line(9999, {TK_STOP});
    Output r = run({"--basic", save_temp("basic.p", p.build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(lines(p) + hex4(p.line_address(2)) + ": 0005 CLS \n" +
                  hex4(p.line_address(3)) + ": 9999 STOP \n",
              r.out);
}

// Machine code in a REM line is written as characters and keywords, never
// as the raw bytes.
TEST(Program, CodesInARemAreNeverRawBytes)
{
    Program p;
    Bytes codes = {TK_REM};
    for (int c = 0; c < 256; c++)
        if (c != NEWLINE)
            codes.push_back((uint8_t)c);
    p.line(1, codes);
    Output r = run({"--basic", save_temp("rem.p", p.build())});
    EXPECT_EQ(0, r.status);
    for (char c : r.out)
        EXPECT_TRUE((c >= 32 && c < 127) || c == '\n' || (unsigned char)c == 0xC2
                    || (unsigned char)c == 0xA3)
            << (int)(unsigned char)c;
    EXPECT_NE(std::string::npos, r.out.find(" REM  abcdefghij\"\xC2\xA3$:?()><=+-*/;,.0123456789ABC"));
}

TEST(Program, DamageEndsTheWalk)
{
    struct Case {
        const char *what;
        std::function<void(Program &)> damage;
        std::string err;   // "@" stands for the third line's address
    } cases[] = {
        {"a line number above 9999", [](Program &p) { p.raw_line(10000, 2, {TK_CLS, NEWLINE}); },
         "Damaged line at @: line number 10000 is above 9999\n"},
        {"a length of 0", [](Program &p) { p.raw_line(30, 0, {}); },
         "Damaged line at @: line 30 has length 0\n"},
        {"a line past D_FILE", [](Program &p) { p.raw_line(30, 200, {TK_CLS, NEWLINE}); },
         "Damaged line at @: line 30 runs past D_FILE (D)\n"},
        {"a head past D_FILE", [](Program &p) { p.raw_program({0, 30}); },
         "Damaged line at @: its head runs past D_FILE (D)\n"},
    };
    for (const Case &c : cases) {
        Program p = two_lines();
        c.damage(p);
        std::string err = c.err;
        unsigned third = p.line_address(1) + 4 + 11;   // after LET X=5
        err.replace(err.find('@'), 1, hex4(third));
        if (err.find("(D)") != std::string::npos)
            err.replace(err.find("(D)"), 3, "(" + hex4(p.prog_end()) + ")");
        Output r = run({"--basic", save_temp("damaged.p", p.build())});
        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(err, r.err) << c.what;
        EXPECT_EQ(lines(p), r.out) << c.what;
    }

    Program p = two_lines();
    p.poke16(D_FILE, 16000);
    Output r = run({"--basic", save_temp("low.p", p.build())});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("D_FILE (3e80) lies below the program (407d)\n", r.err);
    EXPECT_EQ("", r.out);
}

// --basic and --vars take any program, but a file without one is no
// program: one line says so, status 1.
TEST(Program, FileThatHoldsNoProgram)
{
    const Bytes whole = two_lines().build();
    struct Case {
        size_t bytes;   // of the program's file
        std::string err;
    } cases[] = {
        {0, "the file is empty"},
        {1, "the file ends at 16394, before the end of the system variables at 16509"},
        {115, "the file ends at 16508, before the end of the system variables at 16509"},
    };
    for (const Case &c : cases) {
        std::string path = save_temp("short.p", Bytes(whole.begin(), whole.begin() + (long)c.bytes));
        for (const char *mode : {"--basic", "--vars"}) {
            Output r = run({mode, path});
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(c.bytes));
            EXPECT_EQ(1, r.status);
            EXPECT_EQ(path + ": " + c.err + "\n", r.err);
            EXPECT_EQ("", r.out);
        }
    }
}
