// BASIC program lines: finding a line by number and listing it.
#include <gtest/gtest.h>

#include <string>

#include "pbuilder.h"
#include "support.h"
#include "zx81/basic.h"
#include "zx81/charset.h"

using namespace pb;

namespace {

const uint8_t CH_X = CH_A + 23;

std::string spaces(int n)
{
    return std::string((size_t)n, ' ');
}

// The listing of the one line of `p` with `width`.
std::string list(const Program &p, int width)
{
    zt::load(p.build());
    zt::Output r = zt::capture([&] { listline(p.line_address(0), width); });
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0, r.status);
    return r.out;
}

} // namespace

TEST(FindBasic, ByNumber)
{
    Program p;
    p.line(10, print_str("A")).line(4310, {TK_CLS}).line(9999, {TK_STOP});
    zt::load(p.build());
    EXPECT_EQ(16509L, find_basic(10));
    EXPECT_EQ((long)p.line_address(1), find_basic(4310));
    EXPECT_EQ((long)p.line_address(2), find_basic(9999));
    EXPECT_EQ(0L, find_basic(20));
    EXPECT_EQ(0L, find_basic(0));
    EXPECT_EQ(0L, find_basic(30326));   // the display file is no line
}

TEST(FindBasic, FirstOfTwoEqualNumbers)
{
    Program p;
    p.line(100, print_str("ONE")).line(100, print_str("TWO"));
    zt::load(p.build());
    EXPECT_EQ(16509L, find_basic(100));
}

TEST(FindBasic, LinesOutOfOrder)
{
    Program p;
    p.line(50, {TK_CLS}).line(10, {TK_CLS}).line(30, {TK_CLS});
    zt::load(p.build());
    EXPECT_EQ((long)p.line_address(1), find_basic(10));
    EXPECT_EQ((long)p.line_address(2), find_basic(30));
}

TEST(FindBasic, NumberAboveLastLineEndsTheProgram)
{
    Program p;
    p.line(10, {TK_CLS}).line(10000, {TK_CLS}).line(20, {TK_CLS});
    zt::load(p.build());
    EXPECT_EQ(0L, find_basic(20));
    EXPECT_EQ(0L, find_basic(10000));
}

TEST(FindBasic, EmptyProgram)
{
    zt::load(Program().build());
    EXPECT_EQ(0L, find_basic(10));
}

// With nothing loaded every head reads as line 0 of length 0: the walk steps
// four bytes at a time to the top of the image and stops there.
TEST(FindBasic, EmptyImage)
{
    zt::load({});
    EXPECT_EQ(0L, find_basic(5));
    EXPECT_EQ(16509L, find_basic(0));
}

TEST(FindBasic, LengthZeroSteps)
{
    Program p;
    p.raw_line(10, 0, {}).line(20, print_str("A"));
    zt::load(p.build());
    EXPECT_EQ((long)p.line_address(1), find_basic(20));
    EXPECT_EQ(16513L, find_basic(20));
}

// A length word that carries the walk to the top of the image: a line whose
// four head bytes fit is still found, one that would reach past 65535 is not.
TEST(FindBasic, HeadAtTheTopOfTheImage)
{
    struct { unsigned length; unsigned head; long found; } cases[] = {
        {49019, 65532, 65532},   // head bytes 65532..65535
        {49020, 65533, 0},       // the length's high byte would be 65536
    };
    for (const auto &c : cases) {
        Program p;
        p.raw_line(10, c.length, {CH_A}).poke(c.head, 0).poke(c.head + 1, 20)
            .poke(c.head + 2, 1);
        zt::load(p.build());
        EXPECT_EQ(c.found, find_basic(20)) << c.length;
    }
}

TEST(FindBasic, LengthPastTheImage)
{
    Program p;
    p.raw_line(10, 0xFFFF, {CH_A}).line(20, {TK_CLS});
    zt::load(p.build());
    EXPECT_EQ(0L, find_basic(20));
    EXPECT_EQ(16509L, find_basic(10));
}

TEST(Listline, Lines)
{
    const Bytes print_a_b = cat({{TK_PRINT}, str("A"), {SEMI}, str("B")});
    struct { unsigned number; Bytes body; int width; std::string text; } cases[] = {
        {5, {}, 6, "0005"},
        {42, {TK_CLS}, 6, "0042 CLS "},
        {9999, {TK_STOP}, 6, "9999 STOP "},
        {10, print_a_b, 6, "0010 PRINT \"A\";\n      \"B\""},
        {10, print_a_b, 44, "0010 PRINT \"A\";\n" + spaces(44) + ";\"B\""},
        {10, print_a_b, 28, "0010 PRINT \"A\";\n" + spaces(28) + ";\"B\""},
        {10, print_a_b, 7, "0010 PRINT \"A\";\n" + spaces(7) + ";\"B\""},
        {10, print_a_b, 0, "0010 PRINT \"A\";\n\"B\""},
        // The number marker and its five bytes are not written.
        {20, cat({{TK_LET, CH_X, EQUALS}, number(5)}), 6, "0020 LET X=5"},
        {20, cat({{TK_GOTO}, number(4310)}), 6, "0020 GOTO 4310"},
        // The separators of an AT clause never break; the quote ends it.
        {30, cat({{TK_PRINT, TK_AT}, number(1), {COMMA}, number(2), {SEMI},
                  str("A"), {SEMI}, str("B")}),
         6, "0030 PRINT  AT 1,2;\"A\";\n      \"B\""},
        // TAB is no AT.
        {30, cat({{TK_PRINT, TK_TAB}, number(5), {SEMI}, str("A")}),
         6, "0030 PRINT  TAB 5;\n      \"A\""},
        // A second separator right after a break does not break again.
        {40, cat({{TK_PRINT}, str("A"), {COMMA, COMMA}, str("B")}),
         6, "0040 PRINT \"A\",\n      ,\"B\""},
        {40, {TK_PRINT, SEMI, SEMI, SEMI}, 6,
         "0040 PRINT ;\n      ;;\n      "},
        // Separators inside a string literal.
        {50, print_str("A;B,C"), 6, "0050 PRINT \"A;B,C\""},
        // A separator at the end of the line still breaks.
        {60, cat({print_str("A"), {SEMI}}), 6, "0060 PRINT \"A\";\n      "},
        {70, print_str("[AB]C"), 6, "0070 PRINT \"[AB]C\""},
        {70, {TK_PRINT, 166}, 6, "0070 PRINT [A"},   // an open run stays open
        {70, {TK_PRINT, 166, TK_PRINT, 38}, 6, "0070 PRINT [A PRINT ]A"},
        {80, print_str("\xC2\xA3" "5"), 6, "0080 PRINT \"\xC2\xA3" "5\""},
        // A NEWLINE inside a line: the width's spaces, no ";".
        {90, {CH_A, NEWLINE, CH_A + 1}, 44, "0090A\n" + spaces(44) + "B"},
    };
    for (const auto &c : cases) {
        Program p;
        p.line(c.number, c.body);
        EXPECT_EQ(c.text, list(p, c.width)) << c.number << " width " << c.width;
    }
}

TEST(Listline, StartsOutsideARun)
{
    Program p;
    p.line(10, {TK_PRINT, 166}).line(20, {CH_A});
    zt::load(p.build());
    zt::Output r = zt::capture([&] {
        inverse = 1;
        listline(p.line_address(1), 6);
        listline(p.line_address(0), 6);
        listline(p.line_address(1), 6);
    });
    EXPECT_EQ("0020A0010 PRINT [A0020A", r.out);
}

// The line's own length word decides what is written; the codes after it
// belong to the next line whatever they are.
TEST(Listline, DamagedLines)
{
    struct { unsigned length; Bytes body; std::string text; const char *why; } cases[] = {
        {0, {CH_A, NEWLINE}, "0010", "length 0"},
        {1, {CH_A, NEWLINE}, "0010", "length 1"},
        {2, {CH_A, CH_A + 1, NEWLINE}, "0010A", "shorter than its codes"},
        {3, {CH_A, CH_A + 1}, "0010AB", "no NEWLINE at the end"},
        {5, {CH_A, NUMBER_MARK, 0, 0, NEWLINE}, "0010A",
         "a marker skips past the end"},
        {6, {CH_A, NUMBER_MARK, 0, 0, 0, NEWLINE}, "0010A",
         "a marker ends at the NEWLINE"},
        {8, {CH_A, NUMBER_MARK, 0, 0, 0, 0, 0, NEWLINE}, "0010A",
         "a whole number then NEWLINE"},
        {9, {NUMBER_MARK, 0, 0, 0, 0, 0, CH_A, CH_A + 1, NEWLINE}, "0010AB",
         "a marker first"},
    };
    for (const auto &c : cases) {
        Program p;
        p.raw_line(10, c.length, c.body).line(20, print_str("NEXT"));
        EXPECT_EQ(c.text, list(p, 6)) << c.why;
    }
}

// A line at the top of the image: no code past 65535 is written, although a
// read there would give code 0, a space.
TEST(Listline, StopsAtTheTopOfTheImage)
{
    Program p;
    p.poke(65530, 0).poke(65531, 10).poke16(65532, 1000)
        .poke(65534, CH_A).poke(65535, CH_A + 1);
    zt::load(p.build());
    zt::Output r = zt::capture([] { listline(65530, 6); });
    EXPECT_EQ("0010AB", r.out);
}

TEST(Continuation, Widths)
{
    struct { int width; std::string text; } cases[] = {
        {0, "\n"},
        {6, "\n      "},
        {7, "\n" + spaces(7) + ";"},
        {28, "\n" + spaces(28) + ";"},
        {44, "\n" + spaces(44) + ";"},
    };
    for (const auto &c : cases) {
        zt::Output r = zt::capture([&] { continuation(c.width); });
        EXPECT_EQ(c.text, r.out) << c.width;
    }
}
