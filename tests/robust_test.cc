// Damaged files: each fixture carries one kind of damage that old tapes show
// (a flipped length word, a truncated area, a system variable pointing
// nowhere) and the whole command line is run on it, plain and with -v.  The
// run must end with a listing or one clear message, never crash, hang or
// read outside the memory image.  Then every real ZX81 file we have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const std::string FLOAT_WARNING = "Floating-point parser can't handle this\n";

// Line 4310: GOTO and the first message line; four digits, so that the five
// bytes after the marker begin at offset 10.
Bytes msgs_line(double base)
{
    return cat({{TK_GOTO}, number(base)});
}

// A Response and a Process table of one blank row each: what every listing
// needs before its other sections.
Program &blank_tables(Program &p)
{
    return p.char_array2('A', 1, {" "}).char_array2('C', 1, {" "});
}

// The condition tables as blank_tables() lists them, with the Response row
// at `a` and the Process row at `c`; `actions` are the Response row's action
// lines.
std::string tables(unsigned a, unsigned c, const std::string &actions = "")
{
    return hex4(a) + ": Response [Event] table\n" +
           hex4(a) + ": _    _     Conditions:\n" +
           sp(17) + "Actions:\n" + actions + "\n" +
           hex4(c) + ": Process [Status] table\n" +
           hex4(c) + ": _    _     Conditions:\n" +
           sp(17) + "Actions:\n\n";
}

// Objects, locations, messages and connections, all empty.
const std::string FOUR_EMPTY = "\n\n\n\n";

struct Case {
    Bytes image;
    int status;
    std::string err;
    std::string plain;     // the listing without -v
    std::string verbose;   // and with -v
};

// Lines 10 PRINT "SEEN" (407d), 4310 (4089), 20 REM (4099) whose length word
// 65535 carries the next line past the end of memory, 30 PRINT "LOST"
// (40a0).  The walks stop at line 20: line 30 is never seen.  Variables from
// 40c5: O, A$ (row 40d3), C$ (row 40dc).
Case line_past_memory()
{
    Program p;
    p.line(10, print_str("SEEN"))
        .line(4310, msgs_line(5000))
        .raw_line(20, 0xFFFF, {TK_REM, CH_A + 23, NEWLINE})
        .line(30, print_str("LOST"));
    p.num_var('O', 0);
    blank_tables(p);
    std::string listing = HEADER + tables(0x40d3, 0x40dc) + FOUR_EMPTY +
                          "\n407d: System message\n"
                          "      0010 PRINT \"SEEN\"\n";
    return {p.build(), 0, "", listing, listing};
}

// Variables from 40a6: O, A$ (row 40b4), C$ (row 40bd), then Z$ at 40be
// whose length word 65535 carries the walk past the end of memory, then T$
// at 40c3, which would list one object word.  The walk ends at Z$.
Case variable_past_memory()
{
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 0);
    blank_tables(p);
    p.raw_vars({64 | 31, 0xFF, 0xFF, CH_A, CH_A + 1});   // Z$, two codes
    p.char_array2('T', 4, {"0101"});
    std::string listing = HEADER + tables(0x40b4, 0x40bd) + FOUR_EMPTY + "\n";
    return {p.build(), 0, "", listing, listing};
}

// Variables from 40a6: O, A$ (row 40b4), C$ (row 40bd), then at 40be the
// long name SCORE whose letters never end: no byte up to 65535 has bit 6
// or 7 set (no end byte 128 either).  The walk ends there; M$, V$ and T$ are
// simply not found.
Case long_name_without_end()
{
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 0);
    blank_tables(p);
    p.raw_vars({160 | 24, CH_A + 2, CH_A + 14, CH_A + 17, CH_A + 4});   // SCORE
    p.no_end_byte();
    std::string listing = HEADER + tables(0x40b4, 0x40bd) + FOUR_EMPTY + "\n";
    return {p.build(), 0, "", listing, listing};
}

// E_LINE says 65535 but the file ends with the end byte 128 at 40d8.
// Variables from 40a6: O, A$ (row 40b4), C$ (row 40bd), M$ (row 40c6),
// V$ (row 40d2).  The last lookup, T$ for the object words, walks past the
// end byte (a numeric array of length 0 in the zeros after the file) onto a
// zero name byte.
Case e_line_past_file()
{
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 0);
    blank_tables(p);
    p.char_array2('M', 4, {""});
    p.char_array2('V', 6, {"01GO"});
    p.poke16(E_LINE, 0xFFFF);
    std::string head = HEADER + tables(0x40b4, 0x40bd) + "\n\n\n";
    std::string tail = "\n40d2: Word   1: GO  \n\n";
    return {p.build(), 1, "Unsupported variable type 00\n",
            head + "\n40c6: Connections from   1:\n" + tail,
            head + "\n40c6: Connections from   1: ;\n" + tail};
}

// Lines 4310 (407d), 8010 PRINT "HALL" (408d).  Variables from 40b2: O,
// A$ (row 40c0), C$ (row 40c9), then at 40ca M$ with dimensions 1, 65535
// and 65535 that holds only four codes, "1" and three spaces: element (1, 1)
// at 40d4 leads to location 1; elements (1, 2) to (1, 4) lie past 65535 and
// read as spaces, no exit.
Case huge_dimensions()
{
    Program p;
    p.line(4310, msgs_line(5000)).line(8010, print_str("HALL"));
    p.num_var('O', 0);
    blank_tables(p);
    p.raw_vars({192 | 18, 11, 0, 3, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                ZERO + 1, SPACE, SPACE, SPACE});
    const std::string hall = "8010 PRINT \"HALL\"";
    std::string head = HEADER + tables(0x40c0, 0x40c9) + "\n" +
                       "\n408d: Location 1\n      " + hall + "\n" + "\n";
    return {p.build(), 0, "",
            head + "\n40d4: Connections from   1:\n"
                   "      W001 to   1\n"
                   "\n\n",
            head + "\n40d4: Connections from   1: ;" + hall + "\n" +
                   "      W001 to   1" + sp(11) + ";" + hall + "\n" +
                   "\n\n"};
}

// Variables from 40a6: O = 1, A$ (row 40b4), C$ (row 40bd), O$ with one row
// of 400 codes at 40c6, Q (element 425c) = 0.  The row is 80 groups of an
// inverse run ABC and two plain digits, the group's number: 7 bytes each
// decoded, 560 in all.  The decoded text stops at 511 bytes, after group 72.
Case long_inverse_row()
{
    std::string row, decoded;
    for (int k = 0; k < 80; k++) {
        std::string digits = {(char)('0' + k / 10), (char)('0' + k % 10)};
        row += "[ABC]" + digits;
        if (k <= 72)
            decoded += "[ABC]" + digits;
    }
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 1);
    blank_tables(p);
    p.char_array2('O', 400, {row});
    p.num_array('Q', {0});
    std::string head = HEADER + tables(0x40b4, 0x40bd) +
                       "\n40c6: Object 1\n      " + decoded + "\n\n" +
                       "\n\n\n" + "\n425c: Object   1 is initially not created.";
    return {p.build(), 0, "", head + "\n",
            head + "\n" + sp(44) + ";" + decoded + "\n"};
}

// Lines 4310 (407d), 8010 with the length word 0 (408d), 8011 PRINT "MORE"
// right after its head (4091).  Line 8010 lists as its number alone; the walk
// goes on 4 bytes later, at line 8011.  Variables from 40b6: O, A$ (row 40c4),
// C$ (row 40cd), M$ of one blank row (40d6).
Case line_of_length_0()
{
    Program p;
    p.line(4310, msgs_line(5000))
        .raw_line(8010, 0, {})
        .line(8011, print_str("MORE"));
    p.num_var('O', 0);
    blank_tables(p);
    p.char_array2('M', 4, {""});
    std::string head = HEADER + tables(0x40c4, 0x40cd) + "\n" +
                       "\n408d: Location 1\n"
                       "      8010\n"
                       "      8011 PRINT \"MORE\"\n" +
                       "\n";
    return {p.build(), 0, "",
            head + "\n40d6: Connections from   1:\n\n" + "\n",
            head + "\n40d6: Connections from   1: ;8010\n" + sp(28) +
                ";8011 PRINT \"MORE\"\n\n" + "\n"};
}

// Lines 10 PRINT 5 (407d) whose number marker has only two of its five bytes
// before the line's NEWLINE: the rest would run into line 20; 20 PRINT "X"
// (4087); 4310 (4090).  Variables from 40b9: O, A$ (row 40c7), C$ (row 40d0).
Case number_mark_at_line_end()
{
    Program p;
    p.raw_line(10, 6, {TK_PRINT, ZERO + 5, NUMBER_MARK, 129, 0, NEWLINE})
        .line(20, print_str("X"))
        .line(4310, msgs_line(5000));
    p.num_var('O', 0);
    blank_tables(p);
    std::string listing = HEADER + tables(0x40c7, 0x40d0) + FOUR_EMPTY +
                          "\n407d: System message\n"
                          "      0010 PRINT 5\n"
                          "4087: System message\n"
                          "      0020 PRINT \"X\"\n";
    return {p.build(), 0, "", listing, listing};
}

// A Response row that shows message 1.
const std::string SHOW_MESSAGE_1 = "0000.D01";
const std::string MESSAGE_1 = sp(20) + "MESSAGE   1";

// Lines 4310 GOTO 9000 (407d), 9010 PRINT "NINE" (408d).  No message fits
// below line 9000, so the messages section is empty; message 1's text is
// still line 9010, which -v shows.  Variables from 40b2: O, A$ (row 40c0),
// C$ (row 40d0).
Case message_base_9000()
{
    Program p;
    p.line(4310, msgs_line(9000)).line(9010, print_str("NINE"));
    p.num_var('O', 0);
    p.char_array2('A', 8, {SHOW_MESSAGE_1}).char_array2('C', 1, {" "});
    std::string tail = FOUR_EMPTY + "\n";
    return {p.build(), 0, "",
            HEADER + tables(0x40c0, 0x40d0, MESSAGE_1 + "\n") + tail,
            HEADER + tables(0x40c0, 0x40d0,
                            MESSAGE_1 + sp(13) + ";9010 PRINT \"NINE\"\n") +
                tail};
}

// Lines 10 PRINT "TEN" (407d), 4310 (4088) whose number is the refused
// 127, 0, 0, 0, 0: the base is -1, all bits set, so no messages.  Message
// 1 then lies in lines 9 to 17 (the sum wraps), so -v shows line 10 as its
// text.  Variables from 40b1: O, A$ (row 40bf), C$ (row 40cf).
Case message_base_refused()
{
    Program p;
    p.line(10, print_str("TEN"))
        .line(4310, cat({{TK_GOTO}, zx("0000"), {NUMBER_MARK, 127, 0, 0, 0, 0}}));
    p.num_var('O', 0);
    p.char_array2('A', 8, {SHOW_MESSAGE_1}).char_array2('C', 1, {" "});
    std::string tail = FOUR_EMPTY + "\n407d: System message\n"
                                    "      0010 PRINT \"TEN\"\n";
    return {p.build(), 0, FLOAT_WARNING,
            HEADER + tables(0x40bf, 0x40cf, MESSAGE_1 + "\n") + tail,
            HEADER + tables(0x40bf, 0x40cf,
                            MESSAGE_1 + sp(13) + ";0010 PRINT \"TEN\"\n") +
                tail};
}

// Nothing at all: memory is zeros, so every line is line 0.
Case empty_file()
{
    return {{}, 1, "Cannot find BASIC line 4310\n", "", ""};
}

// A file of 61440 bytes.  Lines 4310 (407d), 20 REM (408d) whose length
// leads to line 8010 PRINT "ABC at fde8 (65000), whose length word 65535
// carries it past the end of memory.  From there to 65534 the file holds
// zeros; 65535, the file's byte 49142, holds Z; the file's bytes from
// 49143 on hold X, which must not be loaded.  Variables from 40ac: O,
// A$ (row 40ba), C$ (row 40c3), M$ of one blank row (40cc).
Case file_of_60k()
{
    const unsigned line8010 = 65000;
    Program p;
    p.line(4310, msgs_line(5000))
        .raw_line(20, line8010 - (PROG + 16) - 4, {TK_REM, NEWLINE});
    p.num_var('O', 0);
    blank_tables(p);
    p.char_array2('M', 4, {""});
    Bytes image = p.build();
    image.resize(61440, 0);
    const Bytes far_line = {0x1F, 0x4A, 0xFF, 0xFF,   // 8010, length 65535
                            TK_PRINT, QUOTE, CH_A, CH_A + 1, CH_A + 2};
    std::copy(far_line.begin(), far_line.end(),
              image.begin() + (line8010 - VERSN));
    image[65535 - VERSN] = CH_A + 25;                            // Z
    std::fill(image.begin() + (65536 - VERSN), image.end(), CH_A + 23);   // X
    const std::string text = "8010 PRINT \"ABC" + sp(526) + "Z";
    std::string head = HEADER + tables(0x40ba, 0x40c3) + "\n" +
                       "\nfde8: Location 1\n      " + text + "\n" + "\n";
    return {image, 0, "",
            head + "\n40cc: Connections from   1:\n\n" + "\n",
            head + "\n40cc: Connections from   1: ;" + text + "\n\n" + "\n"};
}

// VARS with its top bit flipped: 40a6 became c0a6, above E_LINE (40bf).  No
// walk of the variables area starts, so O is not found.
Case vars_above_e_line()
{
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 0);
    blank_tables(p);
    p.poke16(VARS, p.vars_start() | 0x8000);
    return {p.build(), 1, "Variable not found: O\n", "", ""};
}

struct Damage {
    const char *name;
    Case (*make)();
};

const Damage DAMAGES[] = {
    {"LinePastMemory", line_past_memory},          // a line's length word
    {"VariablePastMemory", variable_past_memory},  // a variable's length word
    {"LongNameWithoutEnd", long_name_without_end}, // no last letter
    {"ELinePastFile", e_line_past_file},           // E_LINE beyond the data
    {"HugeDimensions", huge_dimensions},           // an array of 65535s
    {"LongInverseRow", long_inverse_row},          // 400 codes, 560 decoded
    {"LineOfLength0", line_of_length_0},           // a length word of 0
    {"NumberMarkAtLineEnd", number_mark_at_line_end},   // a cut number
    {"MessageBase9000", message_base_9000},        // above the last line
    {"MessageBaseRefused", message_base_refused},  // -1: all bits set
    {"EmptyFile", empty_file},                     // nothing loaded
    {"FileOf60K", file_of_60k},                    // more than memory holds
    {"VarsAboveELine", vars_above_e_line},         // a flipped bit in VARS
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, RunEndsAsDecided)
{
    const Damage &d = GetParam();
    Case c = d.make();
    std::string path = save_temp(std::string(d.name) + ".p", c.image);

    Output plain = run({path});
    EXPECT_EQ(c.status, plain.status);
    EXPECT_EQ(c.err, plain.err);
    EXPECT_EQ(c.plain, plain.out);

    Output verbose = run({"-v", path});
    EXPECT_EQ(c.status, verbose.status);
    EXPECT_EQ(c.err, verbose.err);
    EXPECT_EQ(c.verbose, verbose.out);
}

INSTANTIATE_TEST_SUITE_P(Robust, Damaged, ::testing::ValuesIn(DAMAGES),
                         [](const ::testing::TestParamInfo<Damage> &p) {
                             return std::string(p.param.name);
                         });

// Rows whose dimensions carry them past 65535 are listed with their whole
// address, in five or more hexadecimal digits; what lies there reads as
// spaces.  T$ claims 3000 rows of 30 codes but holds two.
TEST(Robust, RowsPastTheImageKeepTheirWholeAddress)
{
    Program p;
    p.line(4310, msgs_line(5000));
    p.num_var('O', 0);
    p.raw_vars({192 | 25, 65, 0, 2, 0xB8, 0x0B, 30, 0});   // T$(3000, 30)
    Bytes codes = zx("0101" + std::string(26, ' ') + "0202");
    codes.resize(60, 0);
    p.raw_vars(codes);
    const unsigned long t = p.vars_start() + 6;   // after O
    ASSERT_GT(t + 8 + 30UL * 2999, 0xFFFFUL);
    Output r = run_only(p, "far-rows.p", "-sw");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    std::string expected = HEADER;
    for (unsigned k = 1; k <= 3000; k++) {
        char line[64];
        unsigned long row = t + 8 + 30UL * (k - 1);
        int word = k <= 2 ? (int)k : 0, obj = word;
        snprintf(line, sizeof line, "\n%04lx: Object %3d name W%03d", row, obj,
                 word);
        expected += line;
    }
    EXPECT_EQ(expected, r.out);
}

// The lines of a run's standard error, each with its "\n"; a last line
// without one is kept as it is.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace

// Every real program file, plain and with -v: a listing that begins with the
// header and no message but the number warning (status 0), or one message
// that ends the run, after any number of number warnings (status 1).
TEST(RealFiles, EachEndsWithAListingOrOneMessage)
{
    namespace fs = std::filesystem;
    const fs::path dir = shared_folder("zx81-files");
    ASSERT_TRUE(fs::is_directory(dir)) << shared_missing(dir);

    std::vector<fs::path> files;
    for (const fs::directory_entry &e : fs::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".p" || ext == ".P"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    // How each run ended, "listing" or its message: counts without and
    // with -v.
    std::map<std::string, std::pair<int, int>> ends;
    int warned = 0;   // runs that wrote the number warning
    for (const fs::path &f : files) {
        for (int v = 0; v < 2; v++) {
            SCOPED_TRACE(f.filename().string() + (v ? " -v" : ""));
            Output r = v ? run({"-v", f.string()}) : run({f.string()});
            ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status;
            std::vector<std::string> others;
            for (const std::string &line : lines_of(r.err))
                if (line != FLOAT_WARNING)
                    others.push_back(line);
            if (r.err.find(FLOAT_WARNING) != std::string::npos)
                warned++;
            std::string end;
            if (r.status == 0) {
                EXPECT_EQ(std::vector<std::string>{}, others);
                EXPECT_EQ(HEADER, r.out.substr(0, HEADER.size()));
                end = "listing";
            } else {
                ASSERT_EQ(1u, others.size()) << r.err;
                EXPECT_EQ('\n', others[0].back());
                EXPECT_TRUE(r.err.size() >= others[0].size() &&
                            r.err.compare(r.err.size() - others[0].size(),
                                          others[0].size(), others[0]) == 0)
                    << "the message is not the last line: " << r.err;
                end = others[0].substr(0, others[0].size() - 1);
            }
            (v ? ends[end].second : ends[end].first)++;
        }
    }

    std::cout << files.size() << " files, plain / with -v:\n";
    std::string summary;
    for (const auto &e : ends) {
        std::cout << "  " << e.second.first << " / " << e.second.second
                  << "  " << e.first << "\n";
        summary += std::to_string(e.second.first) + "/" +
                   std::to_string(e.second.second) + " " + e.first + "; ";
    }
    std::cout << "  " << warned << " runs wrote the number warning\n";
    RecordProperty("ends", summary);
    RecordProperty("warned", warned);
}
