// Locations, messages and system messages: the game's PRINT lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/analyse.h"
#include "listing/textlist.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

// Line 4310 GOTO base (the first message line), O = 0 and, with rooms
// above 0, an M$ of that many rows.  Further lines follow 4310.  The base
// is written with four digits, so that its five bytes stand at offset 10.
Program game(unsigned msgs_base, unsigned rooms)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", msgs_base);
    Program p;
    p.line(4310, cat({{TK_GOTO}, zx(digits), {NUMBER_MARK}, num5(msgs_base)}));
    p.num_var('O', 0);
    if (rooms > 0)
        p.char_array2('M', 4, std::vector<std::string>(rooms, ""));
    return p;
}

} // namespace

// Location 1 has a RETURN line between two text lines and lines 8018 and
// 8019; location 2 starts with a RETURN line; location 3 has no line 8030;
// location 4 is a RETURN line alone.
TEST(Texts, LocationsSection)
{
    Program p = game(5000, 5);
    p.line(8010, print_str("HALL"))                              // line 1
        .line(8011, {TK_RETURN})
        .line(8012, cat({print_str("DARK"), {SEMI}, str("COLD")}))
        .line(8018, print_str("END"))
        .line(8019, print_str("NINE"))
        .line(8020, {TK_RETURN})                                 // line 6
        .line(8022, print_str("YARD"))
        .line(8031, print_str("LOST"))
        .line(8040, {TK_RETURN})                                 // line 9
        .line(8050, print_str("LAST"));                          // line 10

    zt::Output r = zt::run_only(p, "texts.p", "-sl");

    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(HEADER
              + "\n" + hex4(p.line_address(1)) + ": Location 1\n"
                "      8010 PRINT \"HALL\"\n"
                "      8012 PRINT \"DARK\";\n"
                "      \"COLD\"\n"
                "      8018 PRINT \"END\""
              + "\n" + hex4(p.line_address(6)) + ": Location 2\n"
                "      8022 PRINT \"YARD\""
              + "\n" + hex4(p.line_address(9)) + ": Location 4\n"
                "      "
              + "\n" + hex4(p.line_address(10)) + ": Location 5\n"
                "      8050 PRINT \"LAST\""
                "\n",
              r.out);
}

TEST(Texts, NoLocationsWithoutMDollar)
{
    Program p = game(5000, 0);
    p.line(8010, print_str("HALL"));

    zt::Output r = zt::run_only(p, "texts.p", "-sl");

    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HEADER + "\n", r.out);
}

// A location left out of its section for want of its first line still has
// a text for the comments that name it.
TEST(Texts, TextWithoutFirstLineStillShown)
{
    Program p = game(5000, 3);
    p.line(8031, print_str("LOST")).line(8035, print_str("FOUND"));

    zt::Output r = routine(p, [] { show_room(3, 44); });

    EXPECT_EQ("8031 PRINT \"LOST\"\n" + sp(44) + ";8035 PRINT \"FOUND\"", r.out);
}

TEST(Texts, ItemWithoutTextWritesNothing)
{
    Program p = game(5000, 3);
    p.line(5019, print_str("NINE"))
        .line(8019, print_str("NINE"))
        .line(8020, {TK_RETURN});

    for (int width : {6, 28, 44}) {
        zt::Output r = routine(p, [width] {
            show_room(1, width);   // only line 8019, the tenth number
            show_room(2, width);   // a RETURN line alone
            show_room(7, width);   // no lines at all
            show_msg(1, width);    // only line 5019
        });
        EXPECT_EQ(0, r.status) << width;
        EXPECT_EQ("", r.out) << width;
    }
}

// Three text lines, the first broken after its ";", a missing line 8012
// between the second and the third: every break keeps to the width.
TEST(Texts, TextAtEachWidth)
{
    Program p = game(5000, 1);
    p.line(5010, cat({print_str("A"), {SEMI}, str("B")}))
        .line(5011, print_str("C"))
        .line(5013, print_str("D"))
        .line(8010, cat({print_str("E"), {SEMI}, str("F")}))
        .line(8011, print_str("G"))
        .line(8013, print_str("H"));
    struct {
        int width;
        std::string brk;   // what starts each continuation line
    } cases[] = {
        {6, "\n      "},
        {28, "\n" + sp(28) + ";"},
        {44, "\n" + sp(44) + ";"},
    };

    for (const auto &c : cases) {
        int width = c.width;
        zt::Output room = routine(p, [width] { show_room(1, width); });
        zt::Output msg = routine(p, [width] { show_msg(1, width); });

        EXPECT_EQ("8010 PRINT \"E\";" + c.brk + "\"F\"" + c.brk
                  + "8011 PRINT \"G\"" + c.brk + "8013 PRINT \"H\"",
                  room.out) << width;
        EXPECT_EQ("5010 PRINT \"A\";" + c.brk + "\"B\"" + c.brk
                  + "5011 PRINT \"C\"" + c.brk + "5013 PRINT \"D\"",
                  msg.out) << width;
    }
}

// Only a line of length 2 whose first code is RETURN is left out of a text.
TEST(Texts, ReturnOnlyLines)
{
    struct {
        const char *what;
        unsigned length;   // 0: the body with a NEWLINE, length set to fit
        Bytes body;
        std::string shown; // the middle line as listed, "" when left out
    } cases[] = {
        {"RETURN alone", 0, {TK_RETURN}, ""},
        {"RETURN and any second code", 2, {TK_RETURN, QUOTE}, ""},
        {"RETURN and a space", 0, {TK_RETURN, SPACE}, "8011 RETURN  "},
        {"RETURN twice", 0, {TK_RETURN, TK_RETURN}, "8011 RETURN  RETURN "},
        {"PRINT alone", 0, {TK_PRINT}, "8011 PRINT "},
    };

    for (const auto &c : cases) {
        Program p = game(5000, 1);
        p.line(8010, print_str("A"));
        if (c.length)
            p.raw_line(8011, c.length, c.body);
        else
            p.line(8011, c.body);
        p.line(8012, print_str("B"));

        zt::Output r = routine(p, [] { show_room(1, 6); });

        std::string middle = c.shown.empty() ? "" : c.shown + "\n      ";
        EXPECT_EQ("8010 PRINT \"A\"\n      " + middle + "8012 PRINT \"B\"", r.out)
            << c.what;
    }
}

// Base 5000: messages 1 to 299.  Line 5000 (message 0) and line 5019 are
// no one's; message 2 starts with a RETURN line; message 3 has no line 5030.
TEST(Texts, MessagesSection)
{
    Program p = game(5000, 0);
    p.line(5000, print_str("ZERO"))
        .line(5010, print_str("ONE"))                            // line 2
        .line(5011, cat({print_str("A"), {COMMA}, str("B")}))
        .line(5019, print_str("NINE"))
        .line(5020, {TK_RETURN})                                 // line 5
        .line(5035, print_str("LOST"))
        .line(7990, print_str("LAST"))                           // line 7
        .line(8000, print_str("ROOM"));   // message 300: past the count

    zt::Output r = zt::run_only(p, "texts.p", "-sm");

    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HEADER
              + "\n" + hex4(p.line_address(2)) + ": Message 1\n"
                "      5010 PRINT \"ONE\"\n"
                "      5011 PRINT \"A\",\n"
                "      \"B\""
              + "\n" + hex4(p.line_address(5)) + ": Message 2\n"
                "      "
              + "\n" + hex4(p.line_address(7)) + ": Message 299\n"
                "      7990 PRINT \"LAST\""
                "\n",
              r.out);
}

TEST(Texts, NoMessagesAboveLine8999)
{
    Program p = game(9500, 0);
    p.line(9510, print_str("ONE"));

    zt::Output r = zt::run_only(p, "texts.p", "-sm");

    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HEADER + "\n", r.out);
}

// Lines whose first code is PRINT, below both blocks, in program order.
TEST(Texts, SystemMessages)
{
    Program p;
    p.line(10, print_str("HELLO"))                                  // 0
        .line(20, cat({{TK_LET, CH_A + 23, EQUALS}, number(5)}))    // 1
        .line(30, cat({{TK_IF, CH_A + 23, TK_THEN}, print_str("NO")}))
        .line(40, cat({print_str("A"), {SEMI}, str("B")}))          // 3
        .line(4310, cat({{TK_GOTO}, number(5000)}))                 // 4
        .line(4320, {TK_PRINT})                                     // 5
        .line(4330, cat({{TK_PRINT, TK_AT}, number(1), {COMMA},
                         number(2), {SEMI}, str("AT")}))            // 6
        .line(5000, print_str("STOP"))                              // 7
        .line(50, print_str("AFTER"));                              // 8
    p.num_var('O', 0);

    zt::Output r = zt::run_only(p, "texts.p", "-ss");

    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HEADER
              + "\n" + hex4(p.line_address(0)) + ": System message\n"
                "      0010 PRINT \"HELLO\""
              + "\n" + hex4(p.line_address(3)) + ": System message\n"
                "      0040 PRINT \"A\";\n"
                "      \"B\""
              + "\n" + hex4(p.line_address(5)) + ": System message\n"
                "      4320 PRINT "
              + "\n" + hex4(p.line_address(6)) + ": System message\n"
                "      4330 PRINT  AT 1,2;\"AT\""
                "\n",
              r.out);
}

// The walk takes the lines in program order and stops at the first one at
// or above the message base or the location base; the program's end stops
// it too.
TEST(Texts, SystemMessageWalkStops)
{
    struct Line {
        unsigned number;
        const char *text;
    };
    struct {
        const char *what;
        unsigned msgs_base;
        std::vector<Line> lines;     // after line 4310, each PRINT "text"
        std::vector<unsigned> listed;   // indices into lines
    } cases[] = {
        {"message base", 5000,
         {{10, "A"}, {5000, "M"}, {6000, "N"}, {20, "B"}}, {0}},
        {"message base 0: line 4310 stops it", 0, {{10, "A"}}, {}},
        {"location base", 9000, {{10, "A"}, {8000, "R"}, {20, "B"}}, {0}},
        {"line 7999 is below both", 9000,
         {{10, "A"}, {7999, "S"}, {20, "B"}}, {0, 1, 2}},
        {"above 9999", 9000, {{10, "A"}, {10000, "X"}, {20, "B"}}, {0}},
        {"end of the program", 5000, {{10, "A"}, {20, "B"}}, {0, 1}},
    };

    for (const auto &c : cases) {
        Program p = game(c.msgs_base, 0);
        for (const Line &l : c.lines)
            p.line(l.number, print_str(l.text));
        std::string expected = HEADER;
        for (unsigned i : c.listed) {
            char text[16];
            std::snprintf(text, sizeof text, "%04u", c.lines[i].number);
            expected += "\n" + hex4(p.line_address(i + 1))
                        + ": System message\n      " + text + " PRINT \""
                        + c.lines[i].text + "\"";
        }
        expected += "\n";

        zt::Output r = zt::run_only(p, "texts.p", "-ss");

        EXPECT_EQ(0, r.status) << c.what;
        EXPECT_EQ(expected, r.out) << c.what;
    }
}

// With both bases out of the way only the line number itself can end the
// walk: a number above 9999 ends the program.
TEST(Texts, SystemMessageWalkEndsAboveLine9999)
{
    Program p = game(5000, 0);
    p.line(10, print_str("A"))
        .line(9999, print_str("Z"))
        .line(10000, print_str("X"))
        .line(20, print_str("B"));

    zt::Output r = routine(p, [] {
        room_base = msgs_base = 60000;
        dump_sysmsgs();
    });

    EXPECT_EQ("\n" + hex4(p.line_address(1)) + ": System message\n"
              "      0010 PRINT \"A\""
              "\n" + hex4(p.line_address(2)) + ": System message\n"
              "      9999 PRINT \"Z\""
              "\n",
              r.out);
}
