// Connections (M$): the exits of every location, in both layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/analyse.h"
#include "listing/conn.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

// Line 4310 GOTO 5000 and O = 0; the caller adds the rest.
Program game()
{
    Program p;
    p.line(4310, cat({{TK_GOTO}, number(5000)}));
    // A number variable takes 6 bytes, the letter and a five-byte value. It comes first in the
    // variables area, which is the + 6 in the address sums of the tests.
    p.num_var('O', 0);
    return p;
}

// The listing with every section but the connections switched off.
zt::Output run_conn(const Program &p, bool with_v)
{
    std::vector<std::string> args = {"-sc", "-so", "-sl", "-sm", "-sv", "-ss", "-sw"};
    if (with_v)
        args.push_back("-v");
    // The path goes last, after the options. This is a run of the program on a saved file, so its
    // output starts with HEADER, which list_conn() does not produce.
    args.push_back(zt::save_temp("conn.p", p.build()));
    return zt::run(args);
}

zt::Output list_conn(const Program &p)
{
    // Works in the test's own process: the image is loaded first, then analysed, and dump_conn()
    // runs on the result.
    zt::load(p.build());
    return zt::capture([] {
        analyse();
        dump_conn();
    });
}

struct Exit {
    // The vocabulary number of the direction, and below it the number of the location it leads to.
    int word;
    int to;
};

// Exit lines as written without a vocabulary: every word as W and its number.
std::string exits(const std::vector<Exit> &list)
{
    std::string s;
    for (const Exit &e : list) {
        char b[32];
        // Without a word the number takes its place in the same four columns, so {-1, 2} becomes
        // "W-01 to   2".
        std::snprintf(b, sizeof b, "      W%03d to %3d\n", e.word, e.to);
        s += b;
    }
    return s;
}

} // namespace

// One location whose M$ row holds `text`, padded with spaces to `len`.
TEST(Conn, RowLayoutGroups)
{
    // Groups of four are two digits of word and two of destination. The text "00" in the word
    // field, or a space at its start, ends the list; a destination of 0 does not, so "0500" is
    // listed as word 5 to 0. A cut group is read from what is left: "031" is word 3 to 1, and a
    // lone "0" is not "00", so it is listed as word 0 to 0.
    struct {
        const char *what;
        unsigned len;
        const char *text;
        std::vector<Exit> exits;
    } cases[] = {
        {"0205 0310, then 00 and spaces", 16, "0205031000", {{2, 5}, {3, 10}}},
        {"0500: only the word field ends the list", 4, "0500", {{5, 0}}},
        {"1000: word 10", 8, "10000205", {{10, 0}, {2, 5}}},
        {"00 first: no exits", 8, "00020305", {}},
        {"spaces only: no exits", 8, "", {}},
        {"a group starting with a space ends the list", 8, "0205 305", {{2, 5}}},
        {"short last group of three", 7, "0205031", {{2, 5}, {3, 1}}},
        {"short last group of two", 6, "020503", {{2, 5}, {3, 0}}},
        {"short last group of one", 5, "02050", {{2, 5}, {0, 0}}},
        {"fields read as decimal numbers", 8, "2 05-1+2", {{2, 5}, {-1, 2}}},
    };

    for (const auto &c : cases) {
        Program p = game();
        p.char_array2('M', c.len, {c.text});
        // 6 bytes for the number variable, then the 8 header bytes of an array with two
        // dimensions.
        unsigned row = p.vars_start() + 6 + 8;

        zt::Output r = list_conn(p);

        EXPECT_EQ(0, r.status) << c.what;
        EXPECT_EQ("\n" + hex4(row) + ": Connections from   1:\n" + exits(c.exits)
                  + "\n",
                  r.out) << c.what;
    }
}

// Location 1 has a two-line text, the first broken after its ";"; location
// 3 has no text and no exits.
TEST(Conn, RowLayoutListing)
{
    Program p = game();
    p.line(8010, cat({print_str("HALL"), {SEMI}, str("WAY")}))
        .line(8011, print_str("LIT"))
        .line(8020, print_str("YARD"));
    p.char_array2('V', 6, {"01N", "02S", "03E"})
        .char_array2('M', 8, {"01020203", "0301", "00"});
    // V$ takes 26 bytes, 8 of header and three words of 6; then come the 8 header bytes of M$. Its
    // rows are 8 bytes long, hence the steps of 8 below.
    unsigned row = p.vars_start() + 6 + 26 + 8;
    // The ";" stands at column 28 in both kinds of line: a heading with its space is 28 characters
    // long, and an exit line is 17 characters plus the 11 spaces added below.
    std::string hall = "8010 PRINT \"HALL\";\n" + sp(28) + ";\"WAY\"\n" + sp(28)
                       + ";8011 PRINT \"LIT\"";
    struct {
        bool verbose;
        std::string out;
    } cases[] = {
        {false, "\n" + hex4(row) + ": Connections from   1:\n"
                "      N    to   2\n"
                "      S    to   3\n"
                "\n" + hex4(row + 8) + ": Connections from   2:\n"
                "      E    to   1\n"
                "\n" + hex4(row + 16) + ": Connections from   3:\n"
                "\n"},
        {true, "\n" + hex4(row) + ": Connections from   1: ;" + hall + "\n"
               "      N    to   2" + sp(11) + ";8020 PRINT \"YARD\"\n"
               "      S    to   3" + sp(11) + ";\n"
               "\n" + hex4(row + 8) + ": Connections from   2: ;8020 PRINT \"YARD\"\n"
               "      E    to   1" + sp(11) + ";" + hall + "\n"
               "\n" + hex4(row + 16) + ": Connections from   3: ;\n"
               "\n"},
    };

    for (const auto &c : cases) {
        zt::Output r = run_conn(p, c.verbose);

        EXPECT_EQ(0, r.status) << c.verbose;
        EXPECT_EQ("", r.err) << c.verbose;
        EXPECT_EQ(HEADER + c.out, r.out) << c.verbose;
    }
}

// M$(3, 4, 3): one destination per direction, the word numbered as the
// direction.  The whole element is one decimal field.
TEST(Conn, ElementLayoutListing)
{
    Program p = game();
    p.line(8010, print_str("HALL")).line(8120, print_str("TOP"));
    // An element that reads as 0 is no exit, which covers the blank ones, "0" and "-0". The number
    // ends at the first space after its digits, so "0 9" is 0 and not 9.
    p.char_array2('V', 6, {"01N", "02S", "03E", "04W"})
        .char_array3('M', 3, 4, 3,
                     {"12", "", "0", "7",
                      "", "", "", "",
                      "107", " 5", "-0", "0 9"});
    // V$ takes 8 + 4 * 6 = 32 bytes, and a third dimension makes the header of M$ 10 bytes. A
    // location is 4 elements of 3 bytes, so the headings lie 12 apart.
    unsigned m = p.vars_start() + 6 + 32 + 10;
    struct {
        bool verbose;
        std::string out;
    } cases[] = {
        {false, "\n" + hex4(m) + ": Connections from   1:\n"
                "      N    to  12\n"
                "      W    to   7\n"
                "\n" + hex4(m + 12) + ": Connections from   2:\n"
                "\n" + hex4(m + 24) + ": Connections from   3:\n"
                "      N    to 107\n"
                "      S    to   5\n"
                "\n"},
        {true, "\n" + hex4(m) + ": Connections from   1: ;8010 PRINT \"HALL\"\n"
               "      N    to  12" + sp(11) + ";8120 PRINT \"TOP\"\n"
               "      W    to   7" + sp(11) + ";\n"
               "\n" + hex4(m + 12) + ": Connections from   2: ;\n"
               "\n" + hex4(m + 24) + ": Connections from   3: ;\n"
               "      N    to 107" + sp(11) + ";\n"
               "      S    to   5" + sp(11) + ";\n"
               "\n"},
    };

    for (const auto &c : cases) {
        zt::Output r = run_conn(p, c.verbose);

        EXPECT_EQ(0, r.status) << c.verbose;
        EXPECT_EQ(HEADER + c.out, r.out) << c.verbose;
    }
}

// M$(2, 2, 2): directions 3 and 4 of location 1 are the elements of
// location 2; those of location 2 lie past the array, over the end byte of
// the variables area and the zeros after it.
TEST(Conn, ElementLayoutSecondDimensionBelowFour)
{
    Program p = game();
    // Four directions are read whatever the second dimension says, while locations stay 2 * 2 = 4
    // bytes apart. Location 1 reads the elements at m, m + 2, m + 4 and m + 6; location 2 starts
    // at m + 4 and finds 05 and 06 again.
    p.char_array3('M', 2, 2, 2, {"03", "04", "05", "06"});
    unsigned m = p.vars_start() + 6 + 10;

    zt::Output r = list_conn(p);

    EXPECT_EQ(0, r.status);
    EXPECT_EQ("\n" + hex4(m) + ": Connections from   1:\n"
              + exits({{1, 3}, {2, 4}, {3, 5}, {4, 6}})
              + "\n" + hex4(m + 4) + ": Connections from   2:\n"
              + exits({{1, 5}, {2, 6}}) + "\n",
              r.out);
}

// M$(1, 1, 50000) holding only "12": every later direction lies past
// address 65535 and reads as spaces.
TEST(Conn, ElementLayoutPastTheImage)
{
    const uint8_t M_ARRAY = 192 | 18;   // character array M$
    Program p = game();
    // Written byte by byte because the declared size is far larger than the data. The length 9
    // counts the dimension byte, three dimensions of two bytes and the two digits; 0x50, 0xC3 is
    // 50000, low byte first. The second direction would start at m + 50000, which is beyond 65535.
    p.raw_vars({M_ARRAY, 9, 0, 3, 1, 0, 1, 0, 0x50, 0xC3, ZERO + 1, ZERO + 2});
    unsigned m = p.vars_start() + 6 + 10;

    zt::Output r = list_conn(p);

    EXPECT_EQ(0, r.status);
    EXPECT_EQ("\n" + hex4(m) + ": Connections from   1:\n" + exits({{1, 12}})
              + "\n",
              r.out);
}

TEST(Conn, ShapesOfMDollar)
{
    // A missing M$ or a plain string of that name counts as no connections and is no error: the
    // section is just its closing empty line. A character array with neither two nor three
    // dimensions fails with status 1, after the header has been written.
    struct {
        const char *what;
        std::function<void(Program &)> add;
        int status;
        std::string out;   // after the header
        std::string err;
    } cases[] = {
        {"missing", [](Program &) {}, 0, "\n", ""},
        {"plain string", [](Program &p) { p.str_var('M', "0102"); }, 0, "\n", ""},
        {"one dimension", [](Program &p) { p.char_array('M', {4}, zx("0102")); },
         1, "", "Unexpected array layout: M$()\n"},
        {"four dimensions",
         [](Program &p) { p.char_array('M', {1, 1, 1, 4}, zx("0102")); }, 1, "",
         "Unexpected array layout: M$()\n"},
    };

    for (const auto &c : cases) {
        Program p = game();
        c.add(p);

        zt::Output r = run_conn(p, false);

        EXPECT_EQ(c.status, r.status) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ(HEADER + c.out, r.out) << c.what;
    }
}
