// The condition tables: the Response table A$ and the Process table C$, row
// by row, item by item, with word columns and verbose comments.
#include "listing/cond.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "game/analyse.h"
#include "pbuilder.h"
#include "support.h"

using namespace pb;

namespace {

// The indents belong to the expected output: 17 spaces before this heading, 20 before an item.
// Listings are compared as whole strings, so one space more or less fails a test.
const std::string ACTIONS = std::string(17, ' ') + "Actions:\n";
// Nine characters: two columns of four with a space between them. A C$ row carries no word
// numbers, so both columns show the "_" that stands for 0.
const std::string NO_WORDS = "_    _   ";   // the row line of C$

// An item line without a comment.
std::string item(const std::string &text)
{
    return std::string(20, ' ') + text + "\n";
}

// An item line whose comment's ";" stands at column 44.
std::string noted(const std::string &text, const std::string &comment)
{
    std::string line = std::string(20, ' ') + text;
    // resize() pads with spaces, but it would also cut a line longer than 44. The longest text
    // passed here, "SWAP      1    2", ends at column 36.
    line.resize(44, ' ');
    return line + ";" + comment + "\n";
}

// A comment's continuation line.
std::string more(const std::string &text)
{
    // The newline comes first and none follows, because noted() adds the one that closes the last
    // line. Several calls can therefore be chained inside one comment.
    return "\n" + std::string(44, ' ') + ";" + text;
}

std::string row_line(unsigned address, const std::string &words)
{
    char head[16];
    // Four hex digits, the colon, the space and the terminator take 7 of the 16 bytes. `words` has
    // to come in nine characters wide, since nothing is padded here.
    snprintf(head, sizeof head, "%04x: ", address);
    return head + words + "  Conditions:\n";
}

std::string header(const char *format, unsigned address)
{
    char text[64];
    // The format comes from the caller and must hold one conversion for an unsigned, such as %04x.
    // A result of more than 63 characters would be cut.
    snprintf(text, sizeof text, format, address);
    return text;
}

// Messages from 5000 and locations from 8000, for the comments.
Program texts()
{
    // The text of number n starts at base + 10 * n: message 14 at 5140, location 5 at 8050. Gaps
    // are deliberate test data: message 7 and location 9 have no lines, so their comments come out
    // empty.
    Program p;
    p.line(4310, cat({{TK_GOTO}, zx("5000"), {NUMBER_MARK}, num5(5000)}));
    p.line(5030, print_str("MSG THREE"));
    p.line(5140, print_str("FIRST"));
    p.line(5141, {TK_RETURN});   // no part of the text
    p.line(5142, print_str("SECOND"));
    p.line(8010, print_str("DARK ROOM"));
    p.line(8011, print_str("EXITS"));
    p.line(8020, cat({print_str("A"), {SEMI}, str("B")}));
    p.line(8050, print_str("HALL"));
    return p;
}

// Objects count from 1, so "#5 NOTE" is object 3. The names are seven characters wide and keep
// their trailing spaces in the comments; "#" is listed as the pound sign.
const std::vector<std::string> OBJECTS = {"LAMP  ", "KEY   ", "#5 NOTE", "ROPE  "};
// Two digits give the number, the rest is the word. Number 2 stands twice, and the listing shows
// the first entry, TAKE.
const std::vector<std::string> WORDS = {"01GO", "02TAKE", "02GET", "03LOOK",
                                        "12DROP"};

// C$ first in the variables area, so that its rows lie from vars + 8.
Program c_game(unsigned len, const std::vector<Bytes> &rows)
{
    // The 8 bytes before the first row are the array's header: the letter, a two-byte length, the
    // number of dimensions and two dimensions of two bytes. Moving another variable ahead of C$
    // would shift the row addresses the tests compute.
    Program p = texts();
    p.char_array2_codes('C', len, rows);
    p.char_array2('O', 7, OBJECTS);
    p.char_array2('V', 6, WORDS);
    p.num_var('O', 4);
    return p;
}

Program a_game(unsigned len, const std::vector<std::string> &rows)
{
    // A$ takes the place that C$ has in c_game(), so row n starts at vars + 8 + (n - 1) * len here
    // too.
    Program p = texts();
    p.char_array2('A', len, rows);
    p.char_array2('O', 7, OBJECTS);
    p.char_array2('V', 6, WORDS);
    p.num_var('O', 4);
    return p;
}

zt::Output listed(const Program &p, const std::function<void()> &section,
                  int comments = 0)
{
    // The image must be loaded before analyse() runs on it. The analysis is done inside the
    // capture, so whatever it writes would show up in the compared output.
    zt::load(p.build());
    return zt::capture([&] {
        analyse();
        // Set on each call, to 0 as well, because the variable outlives the call: a verbose test
        // would otherwise change the listings of the tests that run after it.
        verbose = comments;
        section();
    });
}

zt::Output table(const Program &p, int letter, int comments = 0)
{
    // The letter names the array. With 'A' the first four places of a row are the two word
    // numbers; with 'C' the row text starts at the first place.
    return listed(p, [letter] { condtable(letter); }, comments);
}

struct RowCase {
    const char *what;
    Bytes row;
    // The row length of the array. A shorter `row` is filled up with spaces, and a space ends a
    // list, so a case that wants nothing behind its text needs the exact length here.
    unsigned len;
    std::string lines;   // what follows the row line
};

void check_rows(const std::vector<RowCase> &cases)
{
    for (const RowCase &c : cases) {
        // Each case is a table of one row, held in C$ because the whole row is then conditions and
        // actions, without word numbers in front.
        Program p = c_game(c.len, {c.row});
        zt::Output r = table(p, 'C');
        EXPECT_EQ(0, r.status) << c.what;
        // The last "\n" is the empty line that closes a table.
        EXPECT_EQ(row_line(p.vars_start() + 8, NO_WORDS) + c.lines + "\n", r.out)
            << c.what;
        EXPECT_EQ("", r.err) << c.what;
    }
}

} // namespace

TEST(Cond, RowGrammar)
{
    // A row is a list of conditions, a dot and a list of actions; a code is a letter, most often
    // with a two-place operand. The "Actions:" heading is written even when no dot follows. A
    // space or a second dot where a code is due ends the list, and what follows is dropped: "A05
    // B07.L" gives AT 5 alone. Inside an operand a space does no harm: in "A 7B7 C07A-2" the
    // fields " 7", "7 " and "-2" read as 7, 7 and -2.
    check_rows({
        {"conditions, a dot, actions", zx("A05B07.D14K05L"), 20,
         item("AT        5") + item("PRESENT   7") + ACTIONS
         + item("MESSAGE  14") + item("GOTO      5") + item("OKAY")},
        {"no conditions", zx(".D03"), 20, ACTIONS + item("MESSAGE   3")},
        {"a row of spaces", zx(""), 20, ACTIONS},
        {"conditions and no dot", zx("A05"), 20, item("AT        5") + ACTIONS},
        {"a space ends the conditions", zx("A05 B07.L"), 20,
         item("AT        5") + ACTIONS},
        {"a space ends the actions", zx(".B01 C02"), 20,
         ACTIONS + item("GET       1")},
        {"two dots", zx("A05..D03"), 20, item("AT        5") + ACTIONS},
        {"what follows the actions", zx("A05.L.D03"), 20,
         item("AT        5") + ACTIONS + item("OKAY")},
        {"row filled to its end", zx("A05.B01"), 7,
         item("AT        5") + ACTIONS + item("GET       1")},
        {"operands", zx("A 7B7 C07A-2"), 20,
         item("AT        7") + item("PRESENT   7") + item("ABSENT    7")
         + item("AT       -2") + ACTIONS},
    });
}

TEST(Cond, EveryConditionCode)
{
    // The cases rest on how many places a condition takes. G is a letter and two digits here,
    // unlike among the actions, so in "G0512" the places "05" are its operand and "1" and "2" are
    // left over as unknown codes.
    check_rows({
        {"A to H", zx("A01B02C03D04E05F06G07H08"), 30,
         item("AT        1") + item("PRESENT   2") + item("ABSENT    3")
         + item("CARRIED   4") + item("NOTZERO   5") + item("ZERO      6")
         + item("TIMEOUT   7") + item("CHANCE    8") + ACTIONS},
        {"three places each", zx("E99F10G00H12"), 20,
         item("NOTZERO  99") + item("ZERO     10") + item("TIMEOUT   0")
         + item("CHANCE   12") + ACTIONS},
        {"G takes three places among the conditions", zx("G0512"), 20,
         item("TIMEOUT   5") + item("??1") + item("??2") + ACTIONS},
        {"letters past H", zx("I01"), 20,
         item("??I") + item("??0") + item("??1") + ACTIONS},
    });
}

TEST(Cond, EveryActionCode)
{
    // The second operand of SWAP is derived, not read: H gives n and n + 1, R gives n and n - 1,
    // so H08 lists 8 9 and R12 lists 12 11. No limit applies, as H99 with 100 and R00 with -1
    // show. S picks its name by operand, 70 to 72; others print as "?S" and two digits. G takes
    // five places, so "G0512" is LET 5 12.
    check_rows({
        {"A to T", zx(".AB01C02D03E04F05G0607H08I09J10K11LMNOPQR12S70T13"), 60,
         ACTIONS + item("INVEN") + item("GET       1") + item("DROP      2")
         + item("MESSAGE   3") + item("SET       4") + item("CLEAR     5")
         + item("LET       6    7") + item("SWAP      8    9")
         + item("CREATE    9") + item("DESTROY  10") + item("GOTO     11")
         + item("OKAY") + item("DONE") + item("NEWTEXT") + item("DESC")
         + item("QUIT") + item("EXIT") + item("SWAP     12   11")
         + item("AUTOG") + item("DEC      13")},
        {"S and its operand", zx(".S70S71S72S73S05S 7S-1S00"), 30,
         ACTIONS + item("AUTOG") + item("AUTOD") + item("SCORE") + item("?S73")
         + item("?S05") + item("?S07") + item("?S-1") + item("?S00")},
        {"H and R", zx(".H04R04H99R00"), 20,
         ACTIONS + item("SWAP      4    5") + item("SWAP      4    3")
         + item("SWAP     99  100") + item("SWAP      0   -1")},
        {"G takes five places", zx(".G0512LG 1 2"), 20,
         ACTIONS + item("LET       5   12") + item("OKAY")
         + item("LET       1    2")},
        {"letters past T", zx(".UZ"), 20, ACTIONS + item("??U") + item("??Z")},
    });
}

// Anything but the code letters is one place of its own.
TEST(Cond, UnknownCodes)
{
    const uint8_t a = 1, b = 2;   // block graphics: decoded as a and b
    check_rows({
        {"a letter and a digit", zx("XA059.1L"), 20,
         item("??X") + item("AT        5") + item("??9") + ACTIONS
         + item("??1") + item("OKAY")},
        {"lower-case letters", cat({{a}, zx("A05."), {b}, zx("L")}), 20,
         item("??a") + item("AT        5") + ACTIONS + item("??b")
         + item("OKAY")},
        {"inverse brackets", zx("[A]05"), 20,   // the text is [A]05
         item("??[") + item("AT        0") + item("??5") + ACTIONS},
        {"the pound sign", zx("#A05.#"), 20,
         item("??\xC2\xA3") + item("AT        5") + ACTIONS
         + item("??\xC2\xA3")},
    });
}

// An item cut by the end of the row text is written with what remains; both
// lists of the row end there.
TEST(Cond, ItemCutByTheRowEnd)
{
    // `len` equals the text length in these cases, so no padding follows. A missing digit shortens
    // the operand and a missing operand is 0: ".G051" gives 5 and then "1", hence LET 5 1, while
    // ".G05" gives LET 5 0. "Actions:" is still written after a cut condition.
    check_rows({
        {"A0", zx("A0"), 2, item("AT        0") + ACTIONS},
        {"A5", zx("A5"), 2, item("AT        5") + ACTIONS},
        {"A", zx("A"), 1, item("AT        0") + ACTIONS},
        {"A05B", zx("A05B"), 4, item("AT        5") + item("PRESENT   0") + ACTIONS},
        {"A05B7", zx("A05B7"), 5, item("AT        5") + item("PRESENT   7") + ACTIONS},
        {"G's second operand", zx(".G051"), 5, ACTIONS + item("LET       5    1")},
        {"G without its second operand", zx(".G05"), 4,
         ACTIONS + item("LET       5    0")},
        {"G", zx(".G"), 2, ACTIONS + item("LET       0    0")},
        {"B1", zx(".B1"), 3, ACTIONS + item("GET       1")},
        {"S7", zx(".S7"), 3, ACTIONS + item("?S07")},
    });
}

// The cut ends the row even when the buffer holds more behind the text: here
// what remains there of a longer first row.
TEST(Cond, NothingIsReadPastTheRowText)
{
    Program p = c_game(4, {zx("[L]L[L]L"), zx("A05B"), zx("[L]L[L]L"), zx(".G0")});
    unsigned row1 = p.vars_start() + 8;

    zt::Output r = table(p, 'C');

    EXPECT_EQ(row_line(row1, NO_WORDS) + item("??[") + item("??L") + item("??]")
              + item("??L") + item("??[") + item("??L") + item("??]")
              + item("??L") + ACTIONS
              + row_line(row1 + 4, NO_WORDS) + item("AT        5")
              + item("PRESENT   0") + ACTIONS
              + row_line(row1 + 8, NO_WORDS) + item("??[") + item("??L")
              + item("??]") + item("??L") + item("??[") + item("??L")
              + item("??]") + item("??L") + ACTIONS
              + row_line(row1 + 12, NO_WORDS) + ACTIONS
              + item("LET       0    0") + "\n",
              r.out);
}

// Word columns: a word, "_   " for 0, W%03d without a word.
TEST(Cond, WordColumns)
{
    // Places 1 and 2 are the first word number, 3 and 4 the second, and the row text starts at
    // place 5. "-101" splits into -1 and 1, which gives W-01 and GO; "1 1" is read as "1 " and "1
    // ", so GO twice.
    Program p = a_game(8, {"0312A05", "0000", "  ", "0799", "-101", "0202.L",
                           "1 1"});
    unsigned row1 = p.vars_start() + 8;

    zt::Output r = table(p, 'A');

    EXPECT_EQ(0, r.status);
    EXPECT_EQ(row_line(row1, "LOOK DROP") + item("AT        5") + ACTIONS
              + row_line(row1 + 8, "_    _   ") + ACTIONS
              + row_line(row1 + 16, "_    _   ") + ACTIONS
              + row_line(row1 + 24, "W007 W099") + ACTIONS
              + row_line(row1 + 32, "W-01 GO  ") + ACTIONS
              + row_line(row1 + 40, "TAKE TAKE") + ACTIONS + item("OKAY")
              + row_line(row1 + 48, "GO   GO  ") + ACTIONS
              + "\n",
              r.out);
    EXPECT_EQ("", r.err);
}

// A$ rows shorter than the two word numbers: the numbers from what there
// is, no items.
TEST(Cond, ShortResponseRows)
{
    // The length is the full row, so the number fields are cut by the row's end: "031" is 03 and
    // "1", which gives LOOK and GO.
    struct { unsigned len; const char *row; const char *words; } cases[] = {
        {4, "0312", "LOOK DROP"},
        {3, "031", "LOOK GO  "},
        {2, "03", "LOOK _   "},
        {1, "1", "GO   _   "},
        {0, "", "_    _   "},
    };
    for (const auto &c : cases) {
        // The row is stored twice so that a field running over into the next row would show. With
        // "031" the second number would become "10" and print W010 instead of GO.
        Program p = a_game(c.len, {c.row, c.row});
        unsigned row1 = p.vars_start() + 8;
        zt::Output r = table(p, 'A');
        // With a length of 0 both rows have the same address and are still listed as two.
        EXPECT_EQ(row_line(row1, c.words) + ACTIONS
                  + row_line(row1 + c.len, c.words) + ACTIONS + "\n",
                  r.out)
            << c.row;
    }
}

TEST(Cond, VerboseComments)
{
    // The rows cover the comment of a location, an object, a message and a pair of objects, each
    // with numbers that lead nowhere, such as location 9 and objects 0 and 5. The codes without a
    // comment are mixed in to show that they get no ";" either.
    Program p = c_game(40, {zx("A01A02A09B01C03D04B00B05.K05K09"),
                            zx(".B02C01D03D14D07I03J04E01G0102"),
                            zx(".H01R02R01H04"),
                            zx("E01F02G03H04.A")});
    unsigned row1 = p.vars_start() + 8;
    // A text of several lines has one comment line per BASIC line, and a line is broken once more
    // after its ";", as in location 2.
    const std::string room1 = "8010 PRINT \"DARK ROOM\"" + more("8011 PRINT \"EXITS\"");
    const std::string room2 = "8020 PRINT \"A\";" + more("\"B\"");

    zt::Output r = table(p, 'C', 1);

    EXPECT_EQ(0, r.status);
    // The pound sign's literal ends before the "5" on purpose: a hex escape takes in all hex
    // digits that follow, so "\xA35" would be read as one character. An item with a number but no
    // text keeps its bare ";".
    EXPECT_EQ(row_line(row1, NO_WORDS)
              + noted("AT        1", room1)
              + noted("AT        2", room2)
              + noted("AT        9", "")               // no lines: empty
              + noted("PRESENT   1", "LAMP   ")
              + noted("ABSENT    3", "\xC2\xA3" "5 NOTE")
              + noted("CARRIED   4", "ROPE   ")
              + noted("PRESENT   0", "")               // no such object
              + noted("PRESENT   5", "")
              + ACTIONS
              + noted("GOTO      5", "8050 PRINT \"HALL\"")
              + noted("GOTO      9", "")
              + row_line(row1 + 40, NO_WORDS) + ACTIONS
              + noted("GET       2", "KEY    ")
              + noted("DROP      1", "LAMP   ")
              + noted("MESSAGE   3", "5030 PRINT \"MSG THREE\"")
              + noted("MESSAGE  14", "5140 PRINT \"FIRST\""
                                     + more("5142 PRINT \"SECOND\""))
              + noted("MESSAGE   7", "")
              + noted("CREATE    3", "\xC2\xA3" "5 NOTE")
              + noted("DESTROY   4", "ROPE   ")
              + item("SET       1")
              + item("LET       1    2")
              + row_line(row1 + 80, NO_WORDS) + ACTIONS
              + noted("SWAP      1    2", "LAMP   " + more("KEY    "))
              + noted("SWAP      2    1", "KEY    " + more("LAMP   "))
              + noted("SWAP      1    0", "LAMP   " + more(""))
              + noted("SWAP      4    5", "ROPE   " + more(""))
              + row_line(row1 + 120, NO_WORDS)
              + item("NOTZERO   1") + item("ZERO      2") + item("TIMEOUT   3")
              + item("CHANCE    4") + ACTIONS + item("INVEN")
              + "\n",
              r.out);
    EXPECT_EQ("", r.err);
}

TEST(Cond, VerboseResponseTable)
{
    // The row fills its 12 places exactly. Comments belong to items, so the row line with its two
    // words has none.
    Program p = a_game(12, {"0312A05.D03L"});
    unsigned row1 = p.vars_start() + 8;

    zt::Output r = table(p, 'A', 1);

    EXPECT_EQ(row_line(row1, "LOOK DROP")
              + noted("AT        5", "8050 PRINT \"HALL\"") + ACTIONS
              + noted("MESSAGE   3", "5030 PRINT \"MSG THREE\"") + item("OKAY")
              + "\n",
              r.out);
}

// Only the object comments read O$: without it they fail, in verbose mode
// only, after the item's text and its ";".
TEST(Cond, ObjectCommentsNeedO)
{
    // texts() alone is used because c_game() would add O$. The AT comment comes from the program
    // lines and so appears even here.
    Program p = texts();
    p.char_array2('C', 12, {"A05B02.L"});
    p.char_array2('V', 6, WORDS);
    p.num_var('O', 4);
    unsigned row1 = p.vars_start() + 8;
    std::string listed_rows = row_line(row1, NO_WORDS) + item("AT        5")
                              + item("PRESENT   2") + ACTIONS + item("OKAY") + "\n";

    zt::Output plain = table(p, 'C');
    EXPECT_EQ(0, plain.status);
    EXPECT_EQ(listed_rows, plain.out);

    zt::Output r = table(p, 'C', 1);
    EXPECT_EQ(1, r.status);
    // This is the item as far as it gets: padded to column 44, with its ";". The output before the
    // failure is kept, and it ends there.
    std::string cut = noted("PRESENT   2", "");
    cut.pop_back();   // the failure comes before the newline
    EXPECT_EQ(row_line(row1, NO_WORDS) + noted("AT        5", "8050 PRINT \"HALL\"")
              + cut,
              r.out);
    EXPECT_EQ("Variable not found: O$()\n", r.err);

    // O$ exists here but with three dimensions, so the error differs while the output stops at the
    // same point, which is why `cut` serves again.
    Program q = texts();
    q.char_array2('C', 12, {"B02"});
    q.char_array3('O', 2, 2, 4, {"LAMP"});
    q.num_var('O', 4);
    r = table(q, 'C', 1);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(row_line(q.vars_start() + 8, NO_WORDS) + cut, r.out);
    EXPECT_EQ("Unexpected array layout: O$()\n", r.err);
}

// Both tables with their headers and closing empty lines, in a run.
TEST(Cond, SectionInARun)
{
    Program p = texts();
    p.char_array2('A', 8, {"0103A05", "0200.L"});
    p.char_array2('C', 6, {"E01.M", "", "B01"});
    p.char_array2('V', 6, WORDS);
    p.num_var('O', 0);
    unsigned a1 = p.vars_start() + 8;
    // The two A$ rows of 8 bytes lie between, then the 8 header bytes of C$.
    unsigned c1 = a1 + 2 * 8 + 8;
    std::string path = zt::save_temp("cond-run.p", p.build());

    // These options switch off the other sections, which leaves the condition tables. This goes
    // through a saved file and a full run, not through listed().
    zt::Output run = zt::run({"-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw",
                              path});

    EXPECT_EQ(0, run.status);
    EXPECT_EQ("      ; Generated by Zandrift 0.0.3\n"
              + header("%04x: Response [Event] table\n", a1)
              + row_line(a1, "GO   LOOK") + item("AT        5") + ACTIONS
              + row_line(a1 + 8, "TAKE _   ") + ACTIONS + item("OKAY")
              + "\n"
              + header("%04x: Process [Status] table\n", c1)
              + row_line(c1, NO_WORDS) + item("NOTZERO   1") + ACTIONS
              + item("DONE")
              + row_line(c1 + 6, NO_WORDS) + ACTIONS
              + row_line(c1 + 12, NO_WORDS) + item("PRESENT   1") + ACTIONS
              + "\n",
              run.out);
    EXPECT_EQ("", run.err);
}

// A$ and C$ missing or of the wrong shape: the failure, and the listing
// written before it (nothing for A$, the whole Response table for C$).
TEST(Cond, UnusableTables)
{
    using Add = std::function<void(Program &, char)>;
    // Each entry adds the array under the letter it is given, so one list serves both tables. The
    // "%c" in `err` is filled with that letter before the comparison.
    struct { const char *what; Add add; const char *err; } shapes[] = {
        {"missing", [](Program &, char) {}, "Variable not found: %c$()\n"},
        {"a plain string",
         [](Program &p, char l) { p.str_var(l, "A05.L"); },
         "Variable not found: %c$()\n"},
        {"one dimension",
         [](Program &p, char l) { p.char_array(l, {8}, zx("A05.L")); },
         "Unexpected array layout: %c$()\n"},
        {"three dimensions",
         [](Program &p, char l) { p.char_array3(l, 1, 1, 8, {"A05.L"}); },
         "Unexpected array layout: %c$()\n"},
        {"no rows",
         [](Program &p, char l) { p.char_array(l, {0, 8}, {}); },
         "Subscript 1 out of range in %c$()\n"},
    };
    for (const auto &s : shapes) {
        char err[64];

        Program a = texts();
        s.add(a, 'A');
        // The other table is sound, so the failure can come from A$ alone. The empty output also
        // shows that the heading is not written before A$ has been checked.
        a.char_array2('C', 8, {"A05.L"});
        a.num_var('O', 0);
        zt::Output r = listed(a, dump_cond);
        snprintf(err, sizeof err, s.err, 'A');
        EXPECT_EQ(1, r.status) << "A$ " << s.what;
        EXPECT_EQ("", r.out) << "A$ " << s.what;
        EXPECT_EQ(err, r.err) << "A$ " << s.what;

        Program c = texts();
        // Both word numbers are 0, so the expected row needs no entry from V$, which this program
        // does not have. A$ is added first to keep its rows at vars + 8.
        c.char_array2('A', 8, {"0000.L"});
        s.add(c, 'C');
        c.num_var('O', 0);
        unsigned a1 = c.vars_start() + 8;
        r = listed(c, dump_cond);
        snprintf(err, sizeof err, s.err, 'C');
        EXPECT_EQ(1, r.status) << "C$ " << s.what;
        // The Response table is complete with its closing empty line, and no Process heading
        // follows it.
        EXPECT_EQ(header("%04x: Response [Event] table\n", a1)
                  + row_line(a1, "_    _   ") + ACTIONS + item("OKAY") + "\n",
                  r.out)
            << "C$ " << s.what;
        EXPECT_EQ(err, r.err) << "C$ " << s.what;
    }
}
