// --vars: every kind of entry of the variables area, numbers as the ZX81
// PRINTs them, and damage ending the walk with a message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const uint8_t N_FOR = 224, N_STRING = 64, N_NUM_ARRAY = 128;

}  // namespace

TEST(Variables, EveryKind)
{
    Program p;
    p.num_var('A', 0.5)
        .long_num_var("SCORE", -1234.5)
        .str_var('S', "[HI] #")
        .num_array('Q', {1, 2.25})
        .raw_vars({N_NUM_ARRAY | 23, 15, 0, 2, 2, 0, 1, 0})   // DIM R(2, 1)
        .raw_vars(cat({num5(7), num5(1e10)}))
        .char_array2('T', 3, {"AB", "CDE"})
        .char_array3('M', 1, 2, 2, {"12", "3"})
        .char_array('Z', {4}, zx("WXYZ"))
        .for_var('I', 3, 10, 0.1, 20);
    Output r = run({"--vars", save_temp("vars.p", p.build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    unsigned a = p.vars_start();
    auto at = [&](unsigned k) { return hex4(a + k) + ": "; };
    EXPECT_EQ(at(0) + "number       A = 0.5\n" +
              at(6) + "number       SCORE = -1234.5\n" +
              at(16) + "string       S$ = \"[HI] \xC2\xA3\"\n" +
              at(23) + "number array Q(2)\n" +
              at(29) + "  Q(1) = 1\n" +
              at(34) + "  Q(2) = 2.25\n" +
              at(39) + "number array R(2, 1)\n" +
              at(47) + "  R(1, 1) = 7\n" +
              at(52) + "  R(2, 1) = 10000000000\n" +
              at(57) + "char array   T$(2, 3)\n" +
              at(65) + "  T$(1) = \"AB \"\n" +
              at(68) + "  T$(2) = \"CDE\"\n" +
              at(71) + "char array   M$(1, 2, 2)\n" +
              at(81) + "  M$(1, 1) = \"12\"\n" +
              at(83) + "  M$(1, 2) = \"3 \"\n" +
              at(85) + "char array   Z$(4)\n" +
              at(91) + "  Z$ = \"WXYZ\"\n" +
              at(95) + "FOR loop     I = 3 TO 10 STEP 0.1, line 20\n" +
              at(113) + "end\n",
              r.out);
}

// A string's codes are written as the listing writes codes: keywords
// spelled out, codes with no character as "_".
TEST(Variables, StringCodes)
{
    Program p;
    p.raw_vars({N_STRING | 6, 4, 0, TK_PRINT, 67, CH_A + INV, CH_A});
    Output r = run({"--vars", save_temp("codes.p", p.build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(hex4(p.vars_start()) + ": string       A$ = \" PRINT _[A]A\"\n" +
                  hex4(p.vars_start() + 7) + ": end\n",
              r.out);
}

TEST(Variables, DamageEndsTheWalk)
{
    struct Case {
        const char *what;
        std::function<void(Program &)> damage;
        std::string err;   // "@" stands for the damaged entry's address
    } cases[] = {
        {"a name byte of no kind", [](Program &p) { p.raw_vars({0x3E, 1, 2}); },
         "Damaged variable at @: name byte 3e is of no kind\n"},
        {"a string past E_LINE", [](Program &p) { p.raw_vars({N_STRING | 6, 200, 0, CH_A}); },
         "Damaged variable at @: it runs past E_LINE (E)\n"},
        {"a FOR loop cut short", [](Program &p) { p.no_end_byte().raw_vars({N_FOR | 6, 0, 0}); },
         "Damaged variable at @: it runs past E_LINE (E)\n"},
        {"a long name without its last letter",
         [](Program &p) { p.no_end_byte().raw_vars({160 | 6, CH_A, CH_A}); },
         "Damaged variable at @: its name has no last letter before E_LINE (E)\n"},
        {"dimensions that need more than the array holds",
         [](Program &p) { p.raw_vars({N_NUM_ARRAY | 6, 8, 0, 1, 9, 0, 0, 0, 0, 0, 0}); },
         "Damaged variable at @: its dimensions need more than it holds\n"},
        {"rows of no codes, as many as 65535 times 65535",   // DIM A$(65535, 65535, 0)
         [](Program &p) { p.raw_vars({192 | 6, 7, 0, 3, 255, 255, 255, 255, 0, 0}); },
         "Damaged variable at @: its dimensions need more than it holds\n"},
    };
    for (const Case &c : cases) {
        Program p;
        p.num_var('A', 1);
        c.damage(p);
        std::string err = c.err;
        err.replace(err.find('@'), 1, hex4(p.vars_start() + 6));
        if (err.find("(E)") != std::string::npos)
            err.replace(err.find("(E)"), 3, "(" + hex4(p.e_line()) + ")");
        Output r = run({"--vars", save_temp("damaged.p", p.build())});
        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(err, r.err) << c.what;
        EXPECT_EQ(hex4(p.vars_start()) + ": number       A = 1\n", r.out) << c.what;
    }

    Program p;
    p.num_var('A', 1).poke16(VARS, 0x8000);
    Output r = run({"--vars", save_temp("bounds.p", p.build())});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("VARS (8000) lies above E_LINE (" + hex4(p.e_line()) + ")\n", r.err);
}
