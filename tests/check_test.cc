// --check: each kind of finding on a small game made to hold it, the order
// of the findings, and the exit status.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support.h"

using namespace pb;
using namespace zt;

namespace {

using Add = std::function<void(Program &)>;

// Two locations, exits both ways, one object starting in 1, words 1 to 3
// each used once; the checker finds nothing in it.  `change` replaces the
// variables it names.
Program game(std::map<std::string, Add> change = {})
{
    const std::pair<std::string, Add> parts[] = {
        {"O", [](Program &p) { p.num_var('O', 1); }},
        {"A$", [](Program &p) { p.char_array2('A', 15, {"0300A01.B01D01L"}); }},
        {"C$", [](Program &p) { p.char_array2('C', 6, {"A02.M"}); }},
        {"O$", [](Program &p) { p.char_array2('O', 4, {"LAMP"}); }},
        {"M$", [](Program &p) { p.char_array2('M', 4, {"0102", "0201"}); }},
        {"V$", [](Program &p) { p.char_array2('V', 6, {"01NORT", "02SOUT", "03LAMP"}); }},
        {"Q", [](Program &p) { p.num_array('Q', {1}); }},
        {"T$", [](Program &p) { p.char_array2('T', 4, {"0301"}); }},
    };
    Program p;
    p.line(4310, msgs_line());
    p.line(5010, print_str("MSG ONE"));
    p.line(8010, print_str("ROOM ONE"));
    p.line(8020, print_str("ROOM TWO"));
    for (const auto &part : parts) {
        auto c = change.find(part.first);
        (c == change.end() ? part.second : c->second)(p);
    }
    return p;
}

// Where the first row of the array `letter` lies (its entry's name byte
// found in the image), for the expected addresses.
unsigned first_row(const Program &p, uint8_t name, unsigned header)
{
    Bytes image = p.build();
    for (unsigned a = p.vars_start(); a < p.e_line(); a++)
        if (image[a - VERSN] == name)
            return a + header;
    return 0;
}

const uint8_t A_ARRAY = 192 | 6, M_ARRAY = 192 | 18, T_ARRAY = 192 | 25;

Output check(const Program &p)
{
    return run({"--check", save_temp("check.p", p.build())});
}

// "NAME: " as the lines begin.
std::string name()
{
    return temp_path("check.p") + ": ";
}

}  // namespace

TEST(Check, CleanGameHasNothingToReport)
{
    Output r = check(game());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
}

// Each kind of finding in a table row, at the address of what it is about.
TEST(Check, TableFindings)
{
    struct Case {
        const char *row;
        int at;   // the finding's place in the row
        const char *text;
    } cases[] = {
        {"0300A01.B14D01L", 8, "warning: GET 14 names no object (the game has 1) in the Response table"},
        {"0300A09.B01D01L", 4, "warning: AT 9 names no location with a description in the Response table"},
        {"0300A01.B01D40L", 11, "warning: MESSAGE 40 names no message with a line in the Response table"},
        {"0315A01.B01D01L", 2, "warning: word 15 of a Response table row is not in the vocabulary"},
        {"0300Z.B01D01L", 4, "warning: ??Z is no condition code in the Response table"},
        {"0300A01.B01D01S73", 14, "warning: ?S73 is no action code in the Response table"},
        {"0300A01.B01D01B0", 14, "warning: GET is cut off by the end of its row in the Response table"},
    };
    for (const Case &c : cases) {
        Program p = game({{"A$", [&](Program &q) { q.char_array2('A', (unsigned)std::string(c.row).size(), {c.row}); }}});
        Output r = check(p);
        unsigned row = first_row(p, A_ARRAY, 8);
        EXPECT_EQ(1, r.status) << c.row;
        EXPECT_EQ("", r.err) << c.row;
        EXPECT_EQ(name() + hex4(row + (unsigned)c.at) + ": " + c.text + "\n", r.out) << c.row;
    }
}

TEST(Check, ExitStartAndObjectWordFindings)
{
    struct Case {
        std::map<std::string, Add> change;
        uint8_t array;   // where the finding is: a row of this array ...
        unsigned header, at;
        const char *text;
    } cases[] = {
        {{{"M$", [](Program &p) { p.char_array2('M', 8, {"01020901", "0201"}); }}},
         M_ARRAY, 8, 4, "warning: the exit from location 1 by word 9: the word is not in the vocabulary"},
        {{{"M$", [](Program &p) { p.char_array2('M', 8, {"01020207", "0201"}); }}},
         M_ARRAY, 8, 4, "warning: the exit SOUT from location 1 leads to location 7, which has no description"},
        {{{"T$", [](Program &p) { p.char_array2('T', 4, {"0301", "0801"}); }}},
         T_ARRAY, 8, 4, "warning: word 8, which names object 1, is not in the vocabulary"},
        {{{"T$", [](Program &p) { p.char_array2('T', 4, {"0302"}); }}},
         T_ARRAY, 8, 2, "warning: word 3 names object 2, which the game does not have (it has 1)"},
        {{{"Q", [](Program &p) { p.num_array('Q', {5}); }}},
         128 | 22, 6, 0, "warning: object 1 starts in location 5, which has no description"},
    };
    for (const Case &c : cases) {
        Program p = game(c.change);
        Output r = check(p);
        unsigned at = first_row(p, c.array, c.header) + c.at;
        EXPECT_EQ(1, r.status) << c.text;
        EXPECT_EQ(name() + hex4(at) + ": " + c.text + "\n", r.out) << c.text;
    }
}

// Notes are findings too: the status is 1.
TEST(Check, NotesOnWhatNothingReachesOrUses)
{
    Program p = game({{"M$", [](Program &q) { q.char_array2('M', 4, {"0102", ""}); }},
                      {"V$", [](Program &q) {
                           q.char_array2('V', 6, {"01NORT", "02SOUT", "03LAMP", "04WEST"});
                       }}});
    Output r = check(p);
    EXPECT_EQ(1, r.status);
    unsigned voc = first_row(p, 192 | 27, 8);
    EXPECT_EQ(name() + hex4(p.line_address(2)) + ": note: location 1 is reached by no exit and no GOTO\n" +
                  name() + hex4(voc + 6) + ": note: word 2 (SOUT) is used by nothing\n" +
                  name() + hex4(voc + 18) + ": note: word 4 (WEST) is used by nothing\n",
              r.out);
}

// A location that only a GOTO of a table leads to is reached: no note.
TEST(Check, AGotoReachesItsLocation)
{
    const std::pair<const char *, const char *> tables[] = {
        {"A$", "0300A01.B01D01K02"},   // the Response table
        {"C$", "A01.K02"},             // the Process table
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.second);
        const std::string row = t.second;
        Program p = game({{"M$", [](Program &q) { q.char_array2('M', 4, {"", ""}); }},
                          {"V$", [](Program &q) { q.char_array2('V', 6, {"03LAMP"}); }},
                          {t.first, [&](Program &q) {
                               q.char_array2(t.first[0], (unsigned)row.size(), {row});
                           }}});
        if (t.first[0] == 'C')   // the Response table without its GOTO, using word 3
            p = game({{"M$", [](Program &q) { q.char_array2('M', 4, {"", ""}); }},
                      {"V$", [](Program &q) { q.char_array2('V', 6, {"03LAMP"}); }},
                      {"A$", [](Program &q) { q.char_array2('A', 15, {"0300A01.B01D01L"}); }},
                      {"C$", [&](Program &q) { q.char_array2('C', (unsigned)row.size(), {row}); }}});
        Output r = check(p);
        // No exits: location 1 is reached by nothing, location 2 by the GOTO.
        EXPECT_EQ(name() + hex4(p.line_address(2)) +
                      ": note: location 1 is reached by no exit and no GOTO\n",
                  r.out);
    }
}

// A location is reached as the map draws it: by an exit or a move from
// another location, or by a move from anywhere; a way from itself alone
// does not reach it.
TEST(Check, ReachedFromElsewhere)
{
    struct Case {
        std::vector<std::string> exits;
        const char *response, *process;
        std::vector<int> unreached;
    } cases[] = {
        {{"", ""}, "0300A01.K02", "A02.M", {1}},
        {{"", ""}, "0300.K02", "A02.M", {1}},          // from anywhere
        {{"", ""}, "0300A02.K02", "A02.M", {1, 2}},    // from 2 to 2
        {{"", ""}, "0300A01.L", "A01A02.K02", {1, 2}}, // at 1 and 2 at once: never
        {{"0301", ""}, "0300A01.L", "A02.M", {1, 2}},  // an exit from 1 to 1
        {{"0302", ""}, "0300A01.L", "A02.M", {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.response) + " " + c.process);
        const std::string a = c.response, cc = c.process;
        Program p = game({{"M$", [&](Program &q) { q.char_array2('M', 4, c.exits); }},
                          {"V$", [](Program &q) { q.char_array2('V', 6, {"03LAMP"}); }},
                          {"A$", [&](Program &q) { q.char_array2('A', (unsigned)a.size(), {a}); }},
                          {"C$", [&](Program &q) { q.char_array2('C', (unsigned)cc.size(), {cc}); }}});
        std::string expected;
        for (int n : c.unreached)
            expected += name() + hex4(p.line_address((unsigned)n + 1)) + ": note: location " +
                        std::to_string(n) + " is reached by no exit and no GOTO\n";
        Output r = check(p);
        EXPECT_EQ(expected, r.out);
    }
}

// Two findings at one address come out in the order the walk meets them:
// SWAP 14 names no object 14, then no object 15; an exit's word and its
// destination.
TEST(Check, FindingsAtOneAddressKeepTheirOrder)
{
    Program p = game({{"A$", [](Program &q) { q.char_array2('A', 15, {"0300A01.B01H14L"}); }},
                      {"M$", [](Program &q) { q.char_array2('M', 4, {"0909", "0201"}); }}});
    Output r = check(p);
    unsigned a = first_row(p, A_ARRAY, 8), m = first_row(p, M_ARRAY, 8);
    unsigned voc = first_row(p, 192 | 27, 8);
    EXPECT_EQ(name() + hex4(p.line_address(3)) + ": note: location 2 is reached by no exit "
                                                 "and no GOTO\n" +
                  name() + hex4(a + 11) + ": warning: SWAP 14 names no object (the game has 1) in "
                                      "the Response table\n" +
                  name() + hex4(a + 11) + ": warning: SWAP 15 names no object (the game has 1) "
                                          "in the Response table\n" +
                  name() + hex4(m) + ": warning: the exit from location 1 by word 9: the word "
                                     "is not in the vocabulary\n" +
                  name() + hex4(m) + ": warning: the exit W009 from location 1 leads to "
                                     "location 9, which has no description\n" +
                  name() + hex4(voc) + ": note: word 1 (NORT) is used by nothing\n",
              r.out);
}

// Where the game's items end with a line of RETURN alone, the engine calls
// them with GOSUB: an item whose last line lets the flow go on into the
// next item's lines is a warning.  One that ends with GOTO, or a line 9
// past its own lines, is not.
TEST(Check, TextsThatRunOnIntoTheNextItem)
{
    struct Case {
        std::vector<std::pair<unsigned, pb::Bytes>> lines;   // besides 4310 and 8010
        std::string found;   // "" for nothing; else after the address of line 1
    } cases[] = {
        {{{5010, print_str("ONE")}, {5011, {TK_RETURN}}, {5020, print_str("TWO")},
          {5030, print_str("THREE")}, {5031, {TK_RETURN}}},
         "warning: message 2 runs on into message 3: its last line, 5020, is followed by no "
         "RETURN\n"},
        {{{5010, print_str("ONE")}, {5011, {TK_RETURN}}, {5020, print_str("TWO")},
          {5021, {TK_GOTO, 28, NUMBER_MARK, 0, 0, 0, 0, 0}}, {5030, print_str("THREE")},
          {5031, {TK_RETURN}}},
         ""},
        {{{5010, print_str("ONE")}, {5011, {TK_RETURN}}, {5020, print_str("TWO")},
          {5029, {TK_RETURN}}, {5030, print_str("THREE")}, {5031, {TK_RETURN}}},
         ""},
        {{{5010, print_str("ONE")}, {5020, print_str("TWO")}, {5030, print_str("THREE")}},
         ""},   // no item ends with RETURN: the engine does not call them so
    };
    for (const Case &c : cases) {
        Program p;
        p.line(4310, msgs_line());
        for (const auto &l : c.lines)
            p.line(l.first, l.second);
        p.line(8010, print_str("ROOM ONE"));
        p.line(8020, print_str("ROOM TWO"));
        p.num_var('O', 1);
        p.char_array2('A', 15, {"0300A01.B01D01L"});
        p.char_array2('C', 6, {"A02.M"});
        p.char_array2('O', 4, {"LAMP"});
        p.char_array2('M', 4, {"0102", "0201"});
        p.char_array2('V', 6, {"01NORT", "02SOUT", "03LAMP"});
        p.num_array('Q', {1});
        p.char_array2('T', 4, {"0301"});
        Output r = check(p);
        std::string expected;
        if (!c.found.empty())
            expected = name() + hex4(p.line_address(3)) + ": " + c.found;
        EXPECT_EQ(expected, r.out);
    }
}

// Findings of several arrays come out in the order of their addresses, and
// as many as there are, past what one walk holds.
TEST(Check, OrderOfAddresses)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 1500; i++)
        rows.push_back("0300A01.B14");   // GET 14 in every row
    Program p = game({{"T$", [](Program &q) { q.char_array2('T', 4, {"0302"}); }},
                      {"A$", [&](Program &q) { q.char_array2('A', 11, rows); }}});
    Output r = check(p);
    EXPECT_EQ(1, r.status);
    unsigned a = first_row(p, A_ARRAY, 8), t = first_row(p, T_ARRAY, 8);
    std::string expected;
    for (int i = 0; i < 1500; i++)
        expected += name() + hex4(a + 11 * (unsigned)i + 8) +
                    ": warning: GET 14 names no object (the game has 1) in the Response table\n";
    expected += name() + hex4(t + 2) +
                ": warning: word 3 names object 2, which the game does not have (it has 1)\n";
    EXPECT_EQ(expected, r.out);
}

// A T$ row too short for its object number: the finding is at the row's
// last code, within the row, so none is lost where one walk hands over to
// the next.  Run again in the same process, the check finds the same.
TEST(Check, ObjectNumbersOfRowsTooShortToHoldThem)
{
    for (unsigned width : {1u, 2u}) {
        SCOPED_TRACE(width);
        std::vector<std::string> rows(1500, std::string("3").append(width - 1, ' '));
        Program p = game({{"T$", [&](Program &q) { q.char_array2('T', width, rows); }}});
        Output r = check(p);
        EXPECT_EQ(1, r.status);
        unsigned t = first_row(p, T_ARRAY, 8);
        std::string expected;
        for (unsigned i = 0; i < 1500; i++)
            expected += name() + hex4(t + width * i + width - 1) +
                        ": warning: word 3 names object 0, which the game does not have "
                        "(it has 1)\n";
        EXPECT_EQ(expected, r.out);
        EXPECT_EQ(expected, check(p).out);
    }
}

TEST(Check, NoGameIsAFailure)
{
    Output r = run({"--check", save_temp("empty.p", {})});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Cannot find BASIC line 4310\n", r.err);
    EXPECT_EQ("", r.out);
}

// A failure met by any walk is reported: here the vocabulary, misshapen,
// is read only for the notes on unused words.
TEST(Check, FailureOnlyTheNotesMeetIsReported)
{
    Program p = game({
        {"A$", [](Program &g) { g.char_array2('A', 15, {"0000A01.B01D01L"}); }},
        {"M$", [](Program &g) { g.char_array2('M', 4, {"", ""}); }},
        {"T$", [](Program &) {}},
        {"V$", [](Program &g) { g.char_array('V', {1, 1, 6}, zx("01NORT")); }},
    });
    std::string path = save_temp("check.p", p.build());
    Output listing = run({path});
    ASSERT_EQ("Unexpected array layout: V$()\n", listing.err);
    Output r = run({"--check", path});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(listing.err, r.err);
    EXPECT_EQ("", r.out);
}

// A file name's control codes are escaped in every line, so that a name
// cannot make a line of its own that looks like a finding.
TEST(Check, FileNameCannotForgeAFinding)
{
    Program p = game({{"C$", [](Program &g) { g.char_array2('C', 6, {"A09.M"}); }}});
    std::string path = save_temp("x\nfake.p: 0000: warning: injected.p", p.build());
    Output r = run({"--check", path});
    EXPECT_EQ(1, r.status);
    std::string shown = temp_path("x\\nfake.p: 0000: warning: injected.p");
    EXPECT_EQ(shown + ": " + hex4(first_row(p, 192 | 8, 8)) +
                  ": warning: AT 9 names no location with a description in the Process table\n",
              r.out);
}
