// The .P builder checked against what a ZX81 holds in memory.
#include "pbuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

using namespace pb;

namespace {

uint8_t at(const Bytes &image, unsigned address)
{
    return image.at(address - 16393);
}

Bytes range(const Bytes &image, unsigned from, unsigned to)   // to excluded
{
    return Bytes(image.begin() + (from - 16393), image.begin() + (to - 16393));
}

} // namespace

TEST(PBuilder, FiveByteNumbers)
{
    struct { double v; Bytes bytes; } cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {0.5, {128, 0, 0, 0, 0}},
        {1, {129, 0, 0, 0, 0}},
        {10, {132, 32, 0, 0, 0}},
        {-10, {132, 160, 0, 0, 0}},          // sign bit in place of the leading 1
        {4310, {141, 6, 176, 0, 0}},
        {0.25, {127, 0, 0, 0, 0}},
        {16777216, {153, 0, 0, 0, 0}},
        {0.1, {125, 76, 204, 204, 205}},     // ...CCCC.CC rounds up to CD
        {49.9, {134, 71, 153, 153, 154}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.bytes, num5(c.v)) << c.v;
}

TEST(PBuilder, CharacterCodes)
{
    struct { const char *ascii; Bytes codes; } cases[] = {
        {"HELLO", {45, 42, 49, 49, 52}},
        {"go 19", {44, 52, 0, 29, 37}},
        {"\"#$:?()><=+-*/;,.", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27}},
        {"\xC2\xA3" "5", {12, 33}},          // pound sign in UTF-8
        {"H[AB] C", {45, 166, 167, 0, 40}},
        {"[(\xC2\xA3)]", {144, 140, 145}},   // inverse brackets and pound
        {"[X", {189}},                       // a run left open to the end
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.codes, zx(c.ascii)) << c.ascii;
}

TEST(PBuilder, LineBodies)
{
    EXPECT_EQ(Bytes({32, 31, 29, 28, 126, 141, 6, 176, 0, 0}), number(4310));
    EXPECT_EQ(Bytes({32, 37, 27, 37, 126, 134, 71, 153, 153, 154}),
              number(49.9));
    EXPECT_EQ(Bytes({27, 33, 126, 128, 0, 0, 0, 0}), number(0.5));
    EXPECT_EQ(Bytes({245, 11, 45, 46, 11}), print_str("HI"));
    EXPECT_EQ(Bytes({11, 11}), str(""));
}

// GOTO 5000 in line 4310, O = 10: the smallest image the tool can analyse.
TEST(PBuilder, LayoutOfOneLineAndOneVariable)
{
    Program p;
    p.line(4310, cat({{TK_GOTO}, number(5000)})).num_var('O', 10);
    Bytes b = p.build();

    ASSERT_EQ(164u, b.size());                 // 16393..16556
    EXPECT_EQ(Bytes({16, 214, 12, 0, 236, 33, 28, 28, 28, 126,
                     141, 28, 64, 0, 0, 118}),
              range(b, 16509, 16525));
    EXPECT_EQ(Bytes({141, 64}), range(b, 16396, 16398));   // D_FILE 16525
    EXPECT_EQ(Bytes({142, 64}), range(b, 16398, 16400));   // DF_CC
    EXPECT_EQ(Bytes({166, 64}), range(b, 16400, 16402));   // VARS 16550
    EXPECT_EQ(Bytes({173, 64}), range(b, 16404, 16406));   // E_LINE 16557
    EXPECT_EQ(Bytes({141, 64}), range(b, 16425, 16427));   // NXTLIN
    EXPECT_EQ(Bytes({0xD6, 0x10}), range(b, 16394, 16396)); // E_PPC 4310
    EXPECT_EQ(Bytes(25, 118), range(b, 16525, 16550));
    EXPECT_EQ(Bytes({116, 132, 32, 0, 0, 0, 128}), range(b, 16550, 16557));

    EXPECT_EQ(16509u, p.line_address(0));
    EXPECT_EQ(16525u, p.prog_end());
    EXPECT_EQ(16550u, p.vars_start());
    EXPECT_EQ(16557u, p.e_line());
}

TEST(PBuilder, SystemVariablesOfEmptyProgram)
{
    Bytes b = Program().build();
    ASSERT_EQ(142u, b.size());   // system variables, display file, end byte
    struct { unsigned address; uint8_t value; } cases[] = {
        {16393, 0},                  // VERSN
        {16396, 125}, {16397, 64},   // D_FILE 16509: no program
        {16400, 150}, {16401, 64},   // VARS 16534
        {16404, 151}, {16405, 64},   // E_LINE 16535
        {16415, 93}, {16416, 64},    // MEM 16477, the calculator's MEMBOT
        {16418, 2},                  // DF_SZ
        {16421, 255}, {16422, 255},  // LAST_K
        {16424, 55},                 // MARGIN
        {16440, 0xBC},               // PR_CC
        {16441, 33}, {16442, 24},    // S_POSN
        {16443, 0x40},               // CDFLAG
        {16444, 0}, {16475, 0},      // PRBUFF: 32 spaces...
        {16476, 118},                // ...and a NEWLINE
        {16509, 118},                // the display file at once
        {16534, 128},                // empty variables area
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, at(b, c.address)) << c.address;
}

TEST(PBuilder, VariableEntries)
{
    struct {
        const char *what;
        std::function<void(Program &)> add;
        Bytes entry;
    } cases[] = {
        {"O = 10", [](Program &p) { p.num_var('O', 10); },
         {116, 132, 32, 0, 0, 0}},
        {"o names O", [](Program &p) { p.num_var('o', 10); },
         {116, 132, 32, 0, 0, 0}},
        {"V$ = \"GO\"", [](Program &p) { p.str_var('V', "GO"); },
         {91, 2, 0, 44, 52}},
        {"DIM Q(2), Q(1) = 1", [](Program &p) { p.num_array('Q', {1, 0}); },
         {150, 13, 0, 1, 2, 0, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"SCORE = 3", [](Program &p) { p.long_num_var("SCORE", 3); },
         {184, 40, 52, 55, 170, 130, 64, 0, 0, 0}},
        {"FOR I = 1 TO 10 in line 20",
         [](Program &p) { p.for_var('I', 1, 10, 1, 20); },
         {238, 129, 0, 0, 0, 0, 132, 32, 0, 0, 0, 129, 0, 0, 0, 0, 20, 0}},
        {"DIM A$(2, 3): padded and cut rows",
         [](Program &p) { p.char_array2('A', 3, {"AB", "[X]YZW"}); },
         {198, 11, 0, 2, 2, 0, 3, 0, 38, 39, 0, 189, 62, 63}},
        {"DIM T$(2, 2) from codes",
         [](Program &p) { p.char_array2_codes('T', 2, {{TK_GOTO}, {1, 2, 3}}); },
         {217, 9, 0, 2, 2, 0, 2, 0, 236, 0, 1, 2}},
        {"DIM M$(2, 2, 1): missing element is a space",
         [](Program &p) { p.char_array3('M', 2, 2, 1, {"A", "B", "C"}); },
         {210, 11, 0, 3, 2, 0, 2, 0, 1, 0, 38, 39, 40, 0}},
        {"DIM C$(4)", [](Program &p) { p.char_array('C', {4}, {CH_A}); },
         {200, 7, 0, 1, 4, 0, 38, 0, 0, 0}},
        {"raw bytes", [](Program &p) { p.raw_vars({30, 1}); }, {30, 1}},
    };
    for (const auto &c : cases) {
        Program p;
        c.add(p);
        Bytes b = p.build();
        Bytes want = c.entry;
        want.push_back(128);
        EXPECT_EQ(want, range(b, 16534, p.e_line())) << c.what;
        EXPECT_EQ(b.size(), p.e_line() - 16393) << c.what;
    }
}

// V$(3, 6) as the vocabulary keeps it: row r at +8 + 6 (r - 1).
TEST(PBuilder, CharArrayRowsAtTheirOffsets)
{
    Program p;
    p.num_var('O', 1).char_array2('V', 6, {"01GO", "02NORT", "03SOUTH"});
    Bytes b = p.build();
    unsigned v = p.vars_start() + 6;           // past O
    EXPECT_EQ(219, at(b, v));                  // 192 | V
    EXPECT_EQ(Bytes({23, 0, 2, 3, 0, 6, 0}), range(b, v + 1, v + 8));
    EXPECT_EQ(zx("01GO  "), range(b, v + 8, v + 14));
    EXPECT_EQ(zx("03SOUT"), range(b, v + 20, v + 26));
    EXPECT_EQ(128, at(b, v + 26));
    EXPECT_EQ(v + 27, p.e_line());
}

TEST(PBuilder, VariablesInOrderWithoutEndByte)
{
    Program p;
    p.num_var('A', 1).str_var('B', "").no_end_byte();
    Bytes b = p.build();
    ASSERT_EQ(150u, b.size());                 // ends at 16542
    EXPECT_EQ(Bytes({102, 129, 0, 0, 0, 0, 71, 0, 0}), range(b, 16534, 16543));
    EXPECT_EQ(Bytes({159, 64}), range(b, 16404, 16406));   // E_LINE 16543
}

TEST(PBuilder, RawLinesAndProgramBytes)
{
    Program p;
    p.line(10, {TK_CLS})
        .raw_line(20, 0, {})                   // a length word of 0
        .raw_line(30, 301, {TK_PRINT, QUOTE})  // claims far more than it has
        .raw_program({1, 2, 3});
    Bytes b = p.build();
    EXPECT_EQ(Bytes({0, 10, 2, 0, 251, 118,
                     0, 20, 0, 0,
                     0, 30, 45, 1, 245, 11,
                     1, 2, 3,
                     118}),
              range(b, 16509, 16529));
    EXPECT_EQ(16509u, p.line_address(0));
    EXPECT_EQ(16515u, p.line_address(1));
    EXPECT_EQ(16519u, p.line_address(2));
    EXPECT_EQ(Bytes({144, 64}), range(b, 16396, 16398));   // D_FILE 16528
    EXPECT_THROW(p.line_address(3), std::out_of_range);
}

TEST(PBuilder, PokesOverrideTheLayout)
{
    Program p;
    p.poke16(D_FILE, 0x1234)
        .poke(16509, 7)
        .poke(16509, 9)                        // the later poke wins
        .poke(16540, 5);                       // 5 bytes past the end
    Bytes b = p.build();
    EXPECT_EQ(Bytes({0x34, 0x12}), range(b, 16396, 16398));
    EXPECT_EQ(9, at(b, 16509));
    EXPECT_EQ(Bytes({151, 64}), range(b, 16404, 16406));   // E_LINE kept
    ASSERT_EQ(148u, b.size());
    EXPECT_EQ(Bytes({128, 0, 0, 0, 0, 0, 5}), range(b, 16534, 16541));
    EXPECT_EQ(16535u, p.e_line());
}

TEST(PBuilder, RefusesWhatAZX81CannotHold)
{
    std::function<void()> cases[] = {
        [] { zx("!"); },
        [] { zx("\t"); },
        [] { zx("\xC2"); },                    // half a pound sign
        [] { num5(1e40); },
        [] { Program().num_var('1', 0); },
        [] { Program().long_num_var("A B", 1); },
        [] { Program().line(65536, {}); },
        [] { Program().char_array('A', {2}, {1, 2, 3}); },
        [] { Program().char_array3('M', 1, 1, 1, {"A", "B"}); },
        [] { Program().poke(16392, 0); },
    };
    int row = 0;
    for (const auto &c : cases)
        EXPECT_THROW(c(), std::invalid_argument) << "row " << row++;
}

TEST(PBuilder, SaveWritesTheImage)
{
    Program p;
    p.line(10, print_str("\xC2\xA3")).num_var('O', 3);
    std::string path = testing::TempDir() + "pbuilder_test.p";
    p.save(path);
    std::ifstream in(path, std::ios::binary);
    Bytes back((std::istreambuf_iterator<char>(in)),
               std::istreambuf_iterator<char>());
    EXPECT_EQ(p.build(), back);
    std::remove(path.c_str());

    EXPECT_THROW(save_bytes(testing::TempDir() + "no/such/dir/x.p", {1}),
                 std::runtime_error);
}
