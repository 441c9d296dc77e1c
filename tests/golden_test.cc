// --basic and --vars on the example games and on a few real ZX81 files:
// each output exactly as its golden file, and a damaged file's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support.h"

namespace {

const std::string SOURCE = ZANDRIFT_SOURCE_DIR;
const std::string REAL = SOURCE + "/../shared/zx81-files/";

struct Golden {
    std::string input;    // the .P file
    const char *mode;     // --basic or --vars
    std::string golden;   // the expected output
    const char *err;      // what the run ends with on standard error
};

const Golden kGolden[] = {
    {SOURCE + "/examples/demo.p", "--basic", SOURCE + "/examples/demo-basic.txt", ""},
    {SOURCE + "/examples/demo.p", "--vars", SOURCE + "/examples/demo-vars.txt", ""},
    {SOURCE + "/examples/tower.p", "--basic", SOURCE + "/examples/tower-basic.txt", ""},
    {SOURCE + "/examples/tower.p", "--vars", SOURCE + "/examples/tower-vars.txt", ""},
};

// Real files: every kind of variable; a long hi-res program and its
// arrays; a typed-in program; 1K programs whose BASIC and variables are
// damaged by the tricks that make them fit.
const char *const kReal[][3] = {
    {"chernandezba__zesarux-extras__extras_snap_tests_testdebugvariableszx81", "", ""},
    {"chernandezba__zesarux-extras__extras_media_zx81_hires_wrx_ZX-PAINT", "", ""},
    {"stroebeljc__EightyOne__Release_Files_Examples_ZX81_Programs_Speech_The_Parrot_"
     "R.I.S.T._Inc_Test_Program_How_to_Make_Your_Computer_Talk_Book_Page_201", "", ""},
    {"AdrianPilko__ZX81-1K-Experiments__clock", "",
     "Damaged variable at 444a: name byte 00 is of no kind\n"},
    {"AdrianPilko__ZX81-1K-Experiments__minimal",
     "Damaged line at 4182: line 0 has length 0\n",
     "VARS (8f7e) lies above E_LINE (40d5)\n"},
};

void check(const Golden &g)
{
    SCOPED_TRACE(g.input + " " + g.mode);
    zt::Output r = zt::run({g.mode, g.input});
    EXPECT_EQ(*g.err ? 1 : 0, r.status);
    EXPECT_EQ(g.err, r.err);
    EXPECT_EQ(zt::read_file(g.golden), r.out);
}

}  // namespace

TEST(Golden, ExamplesProgramAndVariables)
{
    for (const Golden &g : kGolden)
        check(g);
}

TEST(Golden, RealFilesProgramAndVariables)
{
    ASSERT_TRUE(std::filesystem::is_directory(REAL)) << zt::shared_missing(REAL);
    for (const auto &f : kReal) {
        std::string golden = SOURCE + "/tests/golden/" + f[0];
        check({REAL + f[0] + ".p", "--basic", golden + ".basic", f[1]});
        check({REAL + f[0] + ".p", "--vars", golden + ".vars", f[2]});
    }
}
