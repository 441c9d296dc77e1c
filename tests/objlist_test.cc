// Objects: descriptions (O$), start positions (Q) and object words (T$).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "game/analyse.h"
#include "listing/objlist.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const std::string POUND_TEXT = "\xC2\xA3";

// A verbose comment line of the start positions: ";" in column 44.
std::string comment44(const std::string &text)
{
    return "\n" + sp(44) + ";" + text;
}

// Line 4310 GOTO 5000; the variables follow.
Program game()
{
    Program p;
    p.line(4310, cat({{TK_GOTO}, number(5000)}));
    return p;
}

// O = 5, O$(5, 6), Q(5) = 0, 0.5, 12.7, 0.25 (refused) and 2; locations 2
// and 12 have texts.  From vars: O 6 bytes, O$ rows at +14, Q's elements at
// +50.
Program positions_game()
{
    Program p = game();
    p.line(8020, print_str("CAVE"))
        .line(8120, print_str("TOWER"))
        .line(8121, print_str("TOP"));
    p.num_var('O', 5)
        .char_array2('O', 6, {"LAMP", "ROPE", "[GOLD]", "\xC2\xA3" "5", "KEY"})
        .num_array('Q', {0, 0.5, 12.7, 0.25, 2});
    return p;
}

// O = 3, O$(3, 6), V$ with words 1, 2 and 5, then T$ as `add_t` adds it.
// From vars: O 6 bytes, O$ 26, V$ 26, so T$ starts at +58.
Program words_game(const std::function<void(Program &)> &add_t)
{
    Program p = game();
    p.num_var('O', 3)
        .char_array2('O', 6, {"LAMP", "ROPE", "SWORD"})
        .char_array2('V', 6, {"01LAMP", "02GET", "05DROP"});
    add_t(p);
    return p;
}

} // namespace

TEST(Objects, DescriptionsAndStartPositions)
{
    Program p = positions_game();
    unsigned v = p.vars_start();
    std::string objects =
        "\n" + hex4(v + 14) + ": Object 1\n      LAMP  \n"
        "\n" + hex4(v + 20) + ": Object 2\n      ROPE  \n"
        "\n" + hex4(v + 26) + ": Object 3\n      [GOLD]  \n"
        "\n" + hex4(v + 32) + ": Object 4\n      " + POUND_TEXT + "5    \n"
        "\n" + hex4(v + 38) + ": Object 5\n      KEY   \n"
        "\n";
    std::string pos[5] = {
        "\n" + hex4(v + 50) + ": Object   1 is initially not created.",
        "\n" + hex4(v + 55) + ": Object   2 is initially not created.",
        "\n" + hex4(v + 60) + ": Object   3 is initially in room  12.",
        "\n" + hex4(v + 65) + ": Object   4 is initially in room  -1.",
        "\n" + hex4(v + 70) + ": Object   5 is initially in room   2.",
    };
    struct {
        bool verbose;
        std::string positions;
    } cases[] = {
        {false, pos[0] + pos[1] + pos[2] + pos[3] + pos[4]},
        {true, pos[0] + comment44("LAMP  ")
                   + pos[1] + comment44("ROPE  ")
                   + pos[2] + comment44("[GOLD]  ")
                   + comment44("8120 PRINT \"TOWER\"")
                   + comment44("8121 PRINT \"TOP\"")
                   + pos[3] + comment44(POUND_TEXT + "5    ") + comment44("")
                   + pos[4] + comment44("KEY   ")
                   + comment44("8020 PRINT \"CAVE\"")},
    };

    for (const auto &c : cases) {
        zt::Output r = zt::run_only(p, "objects.p", "-so", c.verbose);

        EXPECT_EQ(0, r.status) << c.verbose;
        EXPECT_EQ("Floating-point parser can't handle this\n", r.err)
            << c.verbose;
        EXPECT_EQ(HEADER + objects + c.positions, r.out) << c.verbose;
    }
}

TEST(Objects, NoObjects)
{
    Program p = game();
    p.num_var('O', 0);   // and neither O$ nor Q

    for (bool v : {false, true}) {
        zt::Output r = zt::run_only(p, "objects.p", "-so", v);

        EXPECT_EQ(0, r.status) << v;
        EXPECT_EQ(HEADER + "\n", r.out) << v;
    }
}

TEST(Objects, MoreObjectsThanRowsOfODollar)
{
    Program p = game();
    p.num_var('O', 3).char_array2('O', 2, {"A", "B"}).num_array('Q', {1, 1, 1});
    unsigned rows = p.vars_start() + 6 + 8;

    zt::Output r = zt::run_only(p, "objects.p", "-so", false);

    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Subscript 3 out of range in O$()\n", r.err);
    EXPECT_EQ(HEADER
              + "\n" + hex4(rows) + ": Object 1\n      A \n"
              + "\n" + hex4(rows + 2) + ": Object 2\n      B \n",
              r.out);
}

TEST(Objects, DescriptionsNeedTwoDimensionalODollar)
{
    struct {
        const char *what;
        std::function<void(Program &)> add;
        std::string err;
    } cases[] = {
        {"missing", [](Program &) {}, "Variable not found: O$()\n"},
        {"plain string", [](Program &p) { p.str_var('O', "LAMP"); },
         "Variable not found: O$()\n"},
        {"one dimension", [](Program &p) { p.char_array('O', {4}, zx("LAMP")); },
         "Unexpected array layout: O$()\n"},
        {"three dimensions",
         [](Program &p) { p.char_array('O', {1, 1, 4}, zx("LAMP")); },
         "Unexpected array layout: O$()\n"},
    };

    for (const auto &c : cases) {
        Program p = game();
        p.num_var('O', 1);
        c.add(p);
        p.num_array('Q', {1});

        zt::Output r = zt::run_only(p, "objects.p", "-so", false);

        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ(HEADER, r.out) << c.what;
    }
}

TEST(Objects, StartPositionsNeedQ)
{
    struct {
        const char *what;
        std::vector<double> q;   // empty: no Q at all
        std::string out;         // after the first entry's address
        std::string err;
    } cases[] = {
        {"missing", {}, "", "Variable not found: Q()\n"},
        {"shorter than O", {3}, ": Object   1 is initially in room   3.",
         "Subscript 2 out of range in Q()\n"},
    };

    for (const auto &c : cases) {
        Program p = game();
        p.num_var('O', 2).char_array2('O', 4, {"A", "B"});
        if (!c.q.empty())
            p.num_array('Q', c.q);
        unsigned element = p.vars_start() + 6 + 16 + 6;

        zt::Output r = routine(p, [] { dump_objpos(); });

        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ(c.out.empty() ? "" : "\n" + hex4(element) + c.out, r.out)
            << c.what;
    }
}

// A start position of an object past the rows of O$ gets an empty comment,
// and the listing goes on.
TEST(Objects, CommentOnObjectPastODollarIsEmpty)
{
    Program p = game();
    p.line(8050, print_str("HALL"));
    p.num_var('O', 2).char_array2('O', 4, {"A"}).num_array('Q', {0, 5});
    unsigned q = p.vars_start() + 6 + 12 + 6;

    zt::Output r = routine(p, [] {
        verbose = 1;
        dump_objpos();
    });

    EXPECT_EQ(0, r.status);
    EXPECT_EQ("\n" + hex4(q) + ": Object   1 is initially not created."
              + comment44("A   ")
              + "\n" + hex4(q + 5) + ": Object   2 is initially in room   5."
              + comment44("") + comment44("8050 PRINT \"HALL\""),
              r.out);
}

TEST(Objects, ShowObj)
{
    Program p = game();
    p.num_var('O', 3).char_array2('O', 6, {"LAMP", "[ROPE]", "SWORD"});
    struct {
        int n;
        std::string out;
    } cases[] = {
        {1, "LAMP  "},
        {2, "[ROPE]  "},
        {3, "SWORD "},
        {0, ""},    // no object 0
        {-1, ""},
        {4, ""},    // past the rows of O$
        {40000, ""},
    };

    for (const auto &c : cases) {
        int n = c.n;
        zt::Output r = routine(p, [n] { show_obj(n); });

        EXPECT_EQ(0, r.status) << n;
        EXPECT_EQ("", r.err) << n;
        EXPECT_EQ(c.out, r.out) << n;
    }
}

TEST(Objects, ShowObjNeedsTwoDimensionalODollar)
{
    struct {
        const char *what;
        std::function<void(Program &)> add;
        int n;
        std::string err;
    } cases[] = {
        {"missing, object 1", [](Program &) {}, 1, "Variable not found: O$()\n"},
        {"missing, object 0", [](Program &) {}, 0, "Variable not found: O$()\n"},
        {"plain string", [](Program &p) { p.str_var('O', "LAMP"); }, 1,
         "Variable not found: O$()\n"},
        {"three dimensions",
         [](Program &p) { p.char_array('O', {1, 1, 4}, zx("LAMP")); }, 0,
         "Unexpected array layout: O$()\n"},
    };

    for (const auto &c : cases) {
        Program p = game();
        p.num_var('O', 0);
        c.add(p);
        int n = c.n;

        zt::Output r = routine(p, [n] { show_obj(n); });

        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ("", r.out) << c.what;
    }
}

// A long description is shown whole in a comment.
TEST(Objects, ShowObjLongRow)
{
    std::string text = std::string(150, 'A') + "[" + std::string(100, 'B') + "]";
    Program p = game();
    p.num_var('O', 1).char_array2('O', 251, {text});

    zt::Output r = routine(p, [] { show_obj(1); });

    EXPECT_EQ(text + " ", r.out);
}

TEST(Objects, ObjectWords)
{
    Program p = words_game([](Program &q) {
        q.char_array2('T', 4, {"0101", "0203", "05", "0709", "9901", "  02"});
    });
    unsigned t = p.vars_start() + 58 + 8;
    std::string line[6] = {
        "\n" + hex4(t) + ": Object   1 name LAMP",
        "\n" + hex4(t + 4) + ": Object   3 name GET ",
        "\n" + hex4(t + 8) + ": Object   0 name DROP",
        "\n" + hex4(t + 12) + ": Object   9 name W007",
        "\n" + hex4(t + 16) + ": Object   1 name W099",
        "\n" + hex4(t + 20) + ": Object   2 name W000",
    };
    struct {
        bool verbose;
        std::string out;
    } cases[] = {
        {false, line[0] + line[1] + line[2] + line[3] + line[4] + line[5]},
        // Objects 0 and 9 are no rows of O$: their comments stay empty.
        {true, line[0] + " ;LAMP  " + line[1] + " ;SWORD " + line[2] + " ;"
                   + line[3] + " ;" + line[4] + " ;LAMP  " + line[5]
                   + " ;ROPE  "},
    };

    for (const auto &c : cases) {
        zt::Output r = zt::run_only(p, "objects.p", "-sw", c.verbose);

        EXPECT_EQ(0, r.status) << c.verbose;
        EXPECT_EQ("", r.err) << c.verbose;
        EXPECT_EQ(HEADER + c.out, r.out) << c.verbose;
    }
}

TEST(Objects, ObjectWordsByShapeOfTDollar)
{
    struct {
        const char *what;
        std::function<void(Program &)> add;
        int status;
        std::string out;   // after the header; "@" stands for T$'s first row
        std::string err;
    } cases[] = {
        {"missing", [](Program &) {}, 0, "", ""},
        {"plain string", [](Program &p) { p.str_var('T', "0101"); }, 0, "", ""},
        {"rows of three", [](Program &p) { p.char_array2('T', 3, {"012", "5"}); },
         0, "\n@: Object   2 name LAMP\n@+3: Object   0 name DROP", ""},
        {"rows of six", [](Program &p) { p.char_array2('T', 6, {"010299"}); },
         0, "\n@: Object   2 name LAMP", ""},   // characters 5 on are no field
        {"one dimension", [](Program &p) { p.char_array('T', {4}, zx("0101")); },
         1, "", "Unexpected array layout: T$()\n"},
        {"three dimensions",
         [](Program &p) { p.char_array('T', {1, 1, 4}, zx("0101")); }, 1, "",
         "Unexpected array layout: T$()\n"},
    };

    for (const auto &c : cases) {
        Program p = words_game(c.add);
        unsigned t = p.vars_start() + 58 + 8;
        std::string out = c.out;
        for (size_t at; (at = out.find("@+3")) != std::string::npos;)
            out.replace(at, 3, hex4(t + 3));
        for (size_t at; (at = out.find('@')) != std::string::npos;)
            out.replace(at, 1, hex4(t));

        zt::Output r = zt::run_only(p, "objects.p", "-sw", false);

        EXPECT_EQ(c.status, r.status) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ(HEADER + out, r.out) << c.what;
    }
}

// Without O$ a verbose object-word line still fails, after its word.
TEST(Objects, ObjectWordCommentWithoutODollarFails)
{
    Program p = game();
    p.num_var('O', 0)
        .char_array2('V', 6, {"01LAMP"})
        .char_array2('T', 4, {"0101", "0101"});
    unsigned t = p.vars_start() + 6 + 14 + 8;

    zt::Output r = zt::run_only(p, "objects.p", "-sw", true);

    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: O$()\n", r.err);
    EXPECT_EQ(HEADER + "\n" + hex4(t) + ": Object   1 name LAMP ;", r.out);
}
