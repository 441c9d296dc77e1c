// The bundled example games: examples/*.p are what the generator builds, and
// each lists exactly as its golden files, whole, verbose, and with every
// section that an -s option leaves out taken away.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "../tools/demo_game.h"
#include "../tools/tower_game.h"
#include "support.h"

namespace {

struct game {
    const char *name;
    pb::Program (*build)();
};

const game games[] = {
    {"demo", examples::demo_game},     // row layouts, line 4100
    {"tower", examples::tower_game},   // packed words, M$(i,j,n)
};

// The nine sections in the order of the listing, each known by its first
// line; all but the condition tables and the vocabulary open with a "\n"
// before that line.
struct section {
    const char *option;
    const char *head;   // the first line's text after "xxxx: "
    bool whole_line;    // head is the whole line, else its start
    bool newline_first;
};

const section sections[] = {
    {"-sc", "Response [Event] table", true, false},
    {"-so", "Object #", true, true},
    {"-sl", "Location #", true, true},
    {"-sm", "Message #", true, true},
    {"-sn", "Connections from ", false, true},
    {"-sv", "Word #: ", false, false},
    {"-so", "Object # is initially ", false, true},
    {"-ss", "System message", true, true},
    {"-sw", "Object # name ", false, true},
};

const int SECTIONS = sizeof sections / sizeof sections[0];

const char *const skip_options[] = {"-sc", "-so", "-sl", "-sm",
                                    "-sn", "-sv", "-ss", "-sw"};

std::string example(const std::string &file)
{
    return std::string(ZANDRIFT_SOURCE_DIR) + "/examples/" + file;
}

bool hex4(const std::string &s, size_t at)
{
    if (s.size() < at + 6 || s.compare(at + 4, 2, ": ") != 0)
        return false;
    for (size_t i = at; i < at + 4; i++)
        if (!isdigit((unsigned char)s[i]) && (s[i] < 'a' || s[i] > 'f'))
            return false;
    return true;
}

// Whether `text` matches `pattern`, in which "#" stands for a number
// right-aligned in any width.  Returns the length matched, or 0.
size_t match(const std::string &text, size_t at, const char *pattern)
{
    size_t i = at;
    for (const char *p = pattern; *p; p++) {
        if (*p == '#') {
            while (i < text.size() && text[i] == ' ')
                i++;
            size_t digits = i;
            while (i < text.size() && isdigit((unsigned char)text[i]))
                i++;
            if (i == digits)
                return 0;
        } else if (i >= text.size() || text[i++] != *p) {
            return 0;
        }
    }
    return i - at;
}

bool is_head(const std::string &listing, size_t line, const section &s)
{
    if (!hex4(listing, line))
        return false;
    size_t n = match(listing, line + 6, s.head);
    if (n == 0)
        return false;
    size_t end = line + 6 + n;
    return !s.whole_line || end == listing.size() || listing[end] == '\n';
}

// Offset of each section's start in a listing, and the listing's length
// last; an empty vector when a section is missing or out of order.
std::vector<size_t> section_starts(const std::string &listing)
{
    std::vector<size_t> starts;
    size_t line = 0;
    for (const section &s : sections) {
        while (line < listing.size() && !is_head(listing, line, s)) {
            size_t nl = listing.find('\n', line);
            line = nl == std::string::npos ? listing.size() : nl + 1;
        }
        if (line >= listing.size())
            return {};
        starts.push_back(s.newline_first ? line - 1 : line);
    }
    starts.push_back(listing.size());
    return starts;
}

// The listing with the sections that `option` leaves out taken away.
std::string without(const std::string &listing, const std::string &option)
{
    std::vector<size_t> at = section_starts(listing);
    std::string kept = listing.substr(0, at[0]);
    for (int i = 0; i < SECTIONS; i++)
        if (option != sections[i].option)
            kept += listing.substr(at[i], at[i + 1] - at[i]);
    return kept;
}

// "" when the listings are equal, else the first line where they part.
std::string difference(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return "";
    size_t at = 0, line = 1;
    while (at < expected.size() && at < actual.size()
           && expected[at] == actual[at]) {
        if (expected[at] == '\n')
            line++;
        at++;
    }
    size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos || at == 0 ? 0 : start + 1;
    auto rest = [start](const std::string &s) {
        return s.substr(start, s.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ": expected \"" + rest(expected)
           + "\", got \"" + rest(actual) + "\"";
}

std::string golden(const game &g, bool verbose)
{
    return zt::read_file(example(std::string(g.name) + (verbose ? "-v" : "")
                                 + ".lst"));
}

std::vector<std::string> command(const game &g, bool verbose,
                                 std::vector<std::string> options)
{
    if (verbose)
        options.insert(options.begin(), "-v");
    options.push_back(example(std::string(g.name) + ".p"));
    return options;
}

} // namespace

TEST(Examples, FilesAreWhatTheGeneratorBuilds)
{
    for (const game &g : games) {
        SCOPED_TRACE(g.name);
        std::string file = zt::read_file(example(std::string(g.name) + ".p"));
        pb::Bytes built = g.build().build();
        ASSERT_EQ(built.size(), file.size());
        for (size_t i = 0; i < file.size(); i++)
            ASSERT_EQ(built[i], (uint8_t)file[i])
                << "at address " << 16393 + i;
    }
}

TEST(Examples, GoldenListingsHoldEverySection)
{
    for (const game &g : games)
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(g.name) + (verbose ? " -v" : ""));
            std::vector<size_t> at = section_starts(golden(g, verbose));
            ASSERT_EQ(SECTIONS + 1u, at.size());
            for (int i = 0; i < SECTIONS; i++)
                EXPECT_LT(at[i], at[i + 1]) << sections[i].head;
        }
}

TEST(Examples, ListExactlyAsTheGoldenFiles)
{
    for (const game &g : games)
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(g.name) + (verbose ? " -v" : ""));
            zt::Output r = zt::run(command(g, verbose, {}));
            EXPECT_EQ(0, r.status);
            EXPECT_EQ("", r.err);
            EXPECT_EQ("", difference(golden(g, verbose), r.out));
        }
}

TEST(Examples, EachSkipOptionLeavesOutItsSections)
{
    for (const game &g : games)
        for (bool verbose : {false, true})
            for (const char *option : skip_options) {
                SCOPED_TRACE(std::string(g.name) + (verbose ? " -v " : " ")
                             + option);
                std::string whole = golden(g, verbose);
                ASSERT_EQ(SECTIONS + 1u, section_starts(whole).size());
                zt::Output r = zt::run(command(g, verbose, {option}));
                EXPECT_EQ(0, r.status);
                EXPECT_EQ("", r.err);
                EXPECT_EQ("", difference(without(whole, option), r.out));
            }
}

// Only the header line, and the carrying capacity of line 4100 (its number
// 18 bytes into the line at 41fb) where the game has one.
TEST(Examples, AllSkipOptionsLeaveTheHeader)
{
    const std::string header = "      ; Generated by Zandrift 0.0.3\n";
    const std::string expected[] = {
        header + "420d: Player can carry 6 objects.\n\n",
        header,
    };
    std::vector<std::string> all(std::begin(skip_options),
                                 std::end(skip_options));
    for (size_t i = 0; i < 2; i++)
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(games[i].name) + (verbose ? " -v" : ""));
            zt::Output r = zt::run(command(games[i], verbose, all));
            EXPECT_EQ(0, r.status);
            EXPECT_EQ(expected[i], r.out);
            EXPECT_EQ(expected[i],
                      golden(games[i], verbose).substr(
                          0, section_starts(golden(games[i], verbose))[0]));
        }
}

// The exports of both games are the files beside them, byte for byte, and
// -v changes neither.
TEST(Examples, ExportExactlyAsTheGoldenFiles)
{
    for (const game &g : games)
        for (const char *mode : {"--json", "--dot"})
            for (bool verbose : {false, true}) {
                std::string name = std::string(g.name) + (mode[2] == 'j' ? ".json" : ".dot");
                SCOPED_TRACE(name + (verbose ? " -v" : ""));
                zt::Output r = zt::run(command(g, verbose, {mode}));
                EXPECT_EQ(0, r.status);
                EXPECT_EQ("", r.err);
                EXPECT_EQ("", difference(zt::read_file(example(name)), r.out));
            }
}
