// The command line, run in-process: the option grammar, the usage text, the
// messages and exit statuses, -o, the header lines and the skip options.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const std::string USAGE = usage("zandrift");

const std::string NO_O_FILE = "-o option should be followed by a filename.\n";
const std::string ENOENT_TEXT = ": No such file or directory\n";

const std::vector<std::string> ALL_SKIPS = {
    "-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw"};

// Line 4100: IF C>n, spaced so that n's five bytes begin at offset 18.
Bytes carry_line(double n)
{
    Bytes digits = number(n);   // digits, 126, five bytes
    Bytes lead = cat({{TK_IF}, zx("C>")});
    lead.resize(18 - 4 - (digits.size() - 5), SPACE);
    return cat({lead, digits});
}

// The least a game needs: line 4310 and the number of objects.
Program tiny_game()
{
    Program p;
    p.line(4310, msgs_line());
    p.num_var('O', 0);
    return p;
}

// full_game()'s sections, in the order the listing writes them.  Lines from
// 16509 = 407d: 10 (13 bytes), 4310 (16), 5010 (15), 8010 (16); then 25
// NEWLINEs, and the variables from 40d2: O (6 bytes), A$ 40e0, C$ 40f4,
// O$ 4102, Q 410c, M$ 4119, V$ 4125, T$ 4133 (each address its data).
enum Section { COND, OBJ, LOC, MSG, CONN, VOC, OBJPOS, SYS, WORD, SECTIONS };

const char *const FULL_SECTIONS[SECTIONS] = {
    "40e0: Response [Event] table\n"
    "40e0: GO   _     Conditions:\n"
    "                    AT        1\n"
    "                 Actions:\n"
    "                    MESSAGE   1\n"
    "\n"
    "40f4: Process [Status] table\n"
    "40f4: _    _     Conditions:\n"
    "                    AT        1\n"
    "                 Actions:\n"
    "                    OKAY\n"
    "\n",
    "\n4102: Object 1\n      LAMP\n\n",
    "\n40a9: Location 1\n      8010 PRINT \"ROOM ONE\"\n",
    "\n409a: Message 1\n      5010 PRINT \"MSG ONE\"\n",
    "\n4119: Connections from   1:\n      GO   to   1\n\n",
    "4125: Word   1: GO  \n",
    "\n410c: Object   1 is initially in room   1.",
    "\n407d: System message\n      0010 PRINT \"HELLO\"\n",
    "\n4133: Object   1 name GO  ",
};

// The header and every section whose bit is set in `present`.
std::string full_listing(unsigned present)
{
    std::string s = HEADER;
    for (int i = 0; i < SECTIONS; i++)
        if (present & (1u << i))
            s += FULL_SECTIONS[i];
    return s;
}

const unsigned ALL = (1u << SECTIONS) - 1;
unsigned without(Section a) { return ALL & ~(1u << a); }
unsigned without(Section a, Section b) { return without(a) & ~(1u << b); }

// Replaces the words GAME, MISSING, OUT and OUT2 in the arguments by paths.
struct Paths {
    std::string game, missing, out, out2;
};

std::vector<std::string> expand(const std::vector<std::string> &args,
                                const Paths &p)
{
    std::vector<std::string> r;
    for (const std::string &a : args) {
        if (a == "GAME")
            r.push_back(p.game);
        else if (a == "MISSING")
            r.push_back(p.missing);
        else if (a == "OUT")
            r.push_back(p.out);
        else if (a == "OUT2")
            r.push_back(p.out2);
        else
            r.push_back(a);
    }
    return r;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string join(const std::vector<std::string> &args)
{
    std::string s;
    for (const std::string &a : args)
        s += "[" + a + "]";
    return s;
}

std::vector<std::string> plus(std::vector<std::string> a,
                              const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo *t =
            ::testing::UnitTest::GetInstance()->current_test_info();
        std::string stem = std::string(t->test_suite_name()) + "-" + t->name();
        paths.game = zt::save_temp(stem + ".p", tiny_game().build());
        paths.missing = zt::temp_path(stem + "-missing.p");
        paths.out = zt::temp_path(stem + "-out.txt");
        paths.out2 = zt::temp_path(stem + "-out2.txt");
        remove(paths.out.c_str());
        remove(paths.out2.c_str());
    }

    zt::Output run(const std::vector<std::string> &args)
    {
        return zt::run(expand(args, paths));
    }

    Paths paths;
};

}  // namespace

// ---------------------------------------------------------------------------
// The usage text and the option grammar.

TEST_F(CommandLine, NoArgumentsWritesTheUsageText)
{
    zt::Output r = run({});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(USAGE, r.err);
    EXPECT_EQ("", r.out);
}

TEST_F(CommandLine, RunsThatEndWithTheUsageText)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"-h"}, 0},
        {{"-?"}, 0},
        {{"-H"}, 0},
        {{"-help"}, 0},            // only the second character counts
        {{"-HELP"}, 0},
        {{"-?xyz"}, 0},
        {{"GAME", "-h"}, 0},       // a file name before does not matter
        {{"MISSING", "-?"}, 0},    // the input is never opened
        {{"-h", "-x"}, 0},         // nothing after -h is looked at
        {{"-h", "-o"}, 0},
        {{"-h", "GAME", "GAME"}, 0},
        {{"-v"}, 0},               // options but no file name
        {{"-sc", "-sw", "-v"}, 0},
        {{"GAME", "GAME"}, 1},     // a second file name is a usage error
        {{"GAME", "MISSING"}, 1},
        {{"MISSING", "GAME"}, 1},  // met before either file is opened
        {{"GAME", "MISSING", "-x"}, 1},  // the second name stops the run
        {{"GAME", "GAME", "-h"}, 1},
        {{"GAME", ""}, 1},         // an empty argument is a file name
        {{"-sc", "GAME", "-v", "GAME", "-sw"}, 1},
    };
    for (const Case &c : cases) {
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(USAGE, r.err);
        EXPECT_EQ("", r.out);
    }
}

TEST_F(CommandLine, InvalidArguments)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"-"}, "Unknown option: -\n"},        // a lone hyphen
        {{"--"}, "Unknown option: --\n"},
        {{"-s"}, "Unknown option: -s\n"},      // -s needs a third letter
        {{"-S"}, "Unknown option: -S\n"},
        {{"-x"}, "Unknown option: -x\n"},
        {{"-X"}, "Unknown option: -X\n"},
        {{"-1"}, "Unknown option: -1\n"},
        {{"-sa"}, "Unknown option: -sa\n"},    // a letter outside the table
        {{"-sz"}, "Unknown option: -sz\n"},
        {{"-sh"}, "Unknown option: -sh\n"},
        {{"-s-"}, "Unknown option: -s-\n"},
        {{"-s?"}, "Unknown option: -s?\n"},
        {{"-xyzzy"}, "Unknown option: -xyzzy\n"},  // the whole argument
        {{"-Sanity"}, "Unknown option: -Sanity\n"},
        {{"GAME", "-q"}, "Unknown option: -q\n"},
        {{"MISSING", "-q"}, "Unknown option: -q\n"},  // input not yet opened
        {{"-q", "MISSING"}, "Unknown option: -q\n"},
        {{"-q", "GAME", "GAME"}, "Unknown option: -q\n"},  // the first fault
        {{"-x", "-o"}, "Unknown option: -x\n"},
        {{"-x", "-h"}, "Unknown option: -x\n"},  // stops before -h
        {{"-sc", "-v", "-sx", "-h"}, "Unknown option: -sx\n"},
        {{"-o"}, NO_O_FILE},
        {{"-O"}, NO_O_FILE},
        {{"GAME", "-o"}, NO_O_FILE},
        {{"MISSING", "-sc", "-o"}, NO_O_FILE},
    };
    for (const Case &c : cases) {
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ("", r.out);
    }
}

TEST_F(CommandLine, InputThatCannotBeOpened)
{
    zt::Output r = run({"MISSING"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(paths.missing + ENOENT_TEXT, r.err);
    EXPECT_EQ("", r.out);

    r = run({""});   // an empty argument is a file name
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(ENOENT_TEXT, r.err);
    EXPECT_EQ("", r.out);

    r = run({"-sc", "-v", "MISSING", "-sw"});   // options all parsed first
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(paths.missing + ENOENT_TEXT, r.err);
}

// A file that opens but cannot be read (on Linux a folder opens, and its
// read fails) is reported as such before anything is listed.
TEST_F(CommandLine, InputThatOpensButCannotBeRead)
{
    std::string folder = zt::temp_path("");
    zt::Output r = run({folder});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(folder + ": Is a directory\n", r.err);
    EXPECT_EQ("", r.out);

    r = run({"-o", "OUT", "-v", folder});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(folder + ": Is a directory\n", r.err);
    EXPECT_EQ("", zt::read_file(paths.out));   // made, and left empty
}

TEST_F(CommandLine, FileNameMayStandAnywhere)
{
    const std::vector<std::vector<std::string>> cases = {
        plus({"GAME"}, ALL_SKIPS),
        plus(ALL_SKIPS, {"GAME"}),
        {"-sc", "-so", "-sl", "-sm", "GAME", "-sn", "-sv", "-ss", "-sw"},
    };
    ASSERT_EQ('/', paths.game[0]);   // a leading "/" is no option
    for (const auto &args : cases) {
        zt::Output r = run(args);
        SCOPED_TRACE(join(args));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(HEADER, r.out);
    }
}

// ---------------------------------------------------------------------------
// The listing driver: header line, carrying capacity, sections and skips.

TEST_F(CommandLine, AllSkipsLeaveOnlyTheHeaderLine)
{
    zt::Output r = run(plus({"GAME"}, ALL_SKIPS));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(HEADER, r.out);
}

TEST_F(CommandLine, CarryingCapacityLine)
{
    Program p;
    p.line(4100, carry_line(12));   // the first line: at 16509 = 407d
    p.line(4310, msgs_line());
    p.num_var('O', 0);
    zt::save_temp("carry12.p", p.build());

    zt::Output r = zt::run(plus({zt::temp_path("carry12.p")}, ALL_SKIPS));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    // The number's five bytes: 407d + 18 = 408f.
    EXPECT_EQ(HEADER + "408f: Player can carry 12 objects.\n\n", r.out);
}

TEST_F(CommandLine, CarryingCapacityLineGoesBeforeTheFirstSection)
{
    Program p;
    p.line(4310, msgs_line());     // 16 bytes from 407d
    p.line(4100, carry_line(3));   // out of order, at 408d: found all the same
    p.num_var('O', 1);
    p.char_array2('O', 4, {"KEY"});
    p.num_array('Q', {0});
    std::string path = zt::save_temp("carry3.p", p.build());

    zt::Output r = zt::run(
        {path, "-sc", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(HEADER + "409f: Player can carry 3 objects.\n\n"
                       "\n40cc: Object 1\n      KEY \n\n"
                       "\n40d6: Object   1 is initially not created.",
              r.out);
}

TEST_F(CommandLine, NoCarryingCapacityLine)
{
    Program zero;
    zero.line(4100, carry_line(0));
    zero.line(4310, msgs_line());
    zero.num_var('O', 0);
    Program fraction;   // cut toward zero: 0.5 gives 0
    fraction.line(4100, carry_line(0.5));
    fraction.line(4310, msgs_line());
    fraction.num_var('O', 0);
    const Program *games[] = {&zero, &fraction};
    for (const Program *p : games) {
        std::string path = zt::save_temp("nocarry.p", p->build());
        zt::Output r = zt::run(plus({path}, ALL_SKIPS));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(HEADER, r.out);
    }
    zt::Output r = run(plus({"GAME"}, ALL_SKIPS));   // no line 4100 at all
    EXPECT_EQ(HEADER, r.out);
}

TEST_F(CommandLine, AnalysisFailsEvenWithEverySectionSkipped)
{
    Program no_4310;
    no_4310.line(4300, msgs_line());
    no_4310.num_var('O', 0);
    Program no_o;
    no_o.line(4310, msgs_line());
    no_o.num_var('P', 0);
    Program neither;   // line 4310 is looked for first
    neither.line(10, print_str("HI"));
    struct Case {
        const Program *game;
        std::string err;
    };
    const Case cases[] = {
        {&no_4310, "Cannot find BASIC line 4310\n"},
        {&no_o, "Variable not found: O\n"},
        {&neither, "Cannot find BASIC line 4310\n"},
    };
    for (const Case &c : cases) {
        std::string path = zt::save_temp("broken.p", c.game->build());
        zt::Output r = zt::run(plus({path}, ALL_SKIPS));
        SCOPED_TRACE(c.err);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ("", r.out);   // not even the header line
    }
}

TEST_F(CommandLine, SectionsInTheirOrderAndTheSkipOptions)
{
    std::string game = zt::save_temp("full.p", full_game().build());
    struct Case {
        std::vector<std::string> options;
        unsigned present;
    };
    const Case cases[] = {
        {{}, ALL},
        {{"-sc"}, without(COND)},
        {{"-so"}, without(OBJ, OBJPOS)},   // both object sections
        {{"-sl"}, without(LOC)},
        {{"-sm"}, without(MSG)},
        {{"-sn"}, without(CONN)},
        {{"-sv"}, without(VOC)},
        {{"-ss"}, without(SYS)},
        {{"-sw"}, without(WORD)},          // only the object words
        {{"-SC"}, without(COND)},          // either case, either letter
        {{"-Sl"}, without(LOC)},
        {{"-sM"}, without(MSG)},
        {{"-SN"}, without(CONN)},
        {{"-sO"}, without(OBJ, OBJPOS)},
        {{"-SS"}, without(SYS)},
        {{"-sV"}, without(VOC)},
        {{"-Sw"}, without(WORD)},
        {{"-sconn"}, without(COND)},       // only the third character counts
        {{"-sWords"}, without(WORD)},
        {{"-sc", "-sc"}, without(COND)},   // twice acts as once
        {{"-sw", "-sc"}, without(WORD) & without(COND)},  // order of options
        {{"-sn", "-sm", "-sl"}, ALL & ~(1u << CONN | 1u << MSG | 1u << LOC)},
        {ALL_SKIPS, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = plus(c.options, {game});
        zt::Output r = zt::run(args);
        SCOPED_TRACE(join(args));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(full_listing(c.present), r.out);
    }
}

TEST_F(CommandLine, VerboseSwitchesTheCommentsOn)
{
    std::string game = zt::save_temp("full.p", full_game().build());
    const std::string expected =
        HEADER + FULL_SECTIONS[OBJ] +
        "\n410c: Object   1 is initially in room   1."
        "\n                                            ;LAMP"
        "\n                                            ;8010 PRINT \"ROOM ONE\""
        "\n4133: Object   1 name GO   ;LAMP";
    const std::vector<std::string> flags[] = {
        {"-v"}, {"-V"}, {"-verbose"}, {"-v", "-v"}};
    for (const auto &v : flags) {
        std::vector<std::string> args = plus(
            plus(v, {game}), {"-sc", "-sl", "-sm", "-sn", "-sv", "-ss"});
        zt::Output r = zt::run(args);
        SCOPED_TRACE(join(args));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(expected, r.out);
    }
}

TEST_F(CommandLine, EachRunStartsAfresh)
{
    std::string game = zt::save_temp("full.p", full_game().build());
    zt::Output first = zt::run({"-v", "-sc", "-o", paths.out, game});
    ASSERT_EQ(0, first.status);
    zt::Output second = zt::run({game});   // no -v, no -sc, no -o
    EXPECT_EQ(0, second.status);
    EXPECT_EQ("", second.err);
    EXPECT_EQ(full_listing(ALL), second.out);

    zt::Output failed = run({"-sc", "MISSING"});
    ASSERT_EQ(1, failed.status);
    zt::Output after = zt::run({game, "-sw"});
    EXPECT_EQ(0, after.status);
    EXPECT_EQ("", after.err);
    EXPECT_EQ(full_listing(without(WORD)), after.out);
}

// ---------------------------------------------------------------------------
// -o: where the listing goes, and when the file is made.

TEST_F(CommandLine, OutputToANamedFile)
{
    std::string game = zt::save_temp("full.p", full_game().build());
    const std::vector<std::vector<std::string>> cases = {
        {"-o", "OUT", game},
        {game, "-o", "OUT"},
        {"-o" + paths.out, game},   // the name attached
        {"-O" + paths.out, game},
    };
    for (const auto &args : cases) {
        remove(paths.out.c_str());
        zt::Output r = run(args);
        SCOPED_TRACE(join(args));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ("", r.out);   // nothing on standard output
        EXPECT_EQ(full_listing(ALL), zt::read_file(paths.out));
    }
}

TEST_F(CommandLine, OutputFileIsCutToLengthZero)
{
    FILE *f = fopen(paths.out.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("an older and much longer listing than the new one\n", f);
    fclose(f);
    zt::Output r = run(plus({"-o", "OUT", "GAME"}, ALL_SKIPS));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(HEADER, zt::read_file(paths.out));
}

TEST_F(CommandLine, TwoOutputFiles)
{
    zt::Output r = run(plus({"-o", "OUT", "GAME", "-o", "OUT2"}, ALL_SKIPS));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", zt::read_file(paths.out));   // made, and left empty
    EXPECT_EQ(HEADER, zt::read_file(paths.out2));
}

// A command line that will run makes its -o files first; one that is
// refused, or that writes only the usage text, makes none.
TEST_F(CommandLine, OutputFileMadeOnlyForARun)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;   // "MISSING" stands for the missing input's path
        bool made;
    };
    const Case cases[] = {
        {{"-o", "OUT"}, 0, USAGE, false},                     // no file name
        {{"-o", "OUT", "-h", "GAME"}, 0, USAGE, false},
        {{"GAME", "-o", "OUT", "-?"}, 0, USAGE, false},
        {{"-o", "OUT", "MISSING"}, 1, "MISSING" + ENOENT_TEXT, true},
        {{"MISSING", "-o", "OUT"}, 1, "MISSING" + ENOENT_TEXT, true},
        {{"-o", "OUT", "-o", "OUT2", "MISSING"}, 1, "MISSING" + ENOENT_TEXT, true},
        {{"-o", "OUT", "GAME", "GAME"}, 1, USAGE, false},     // second file name
        {{"-o", "OUT", "-x", "GAME"}, 1, "Unknown option: -x\n", false},
        {{"GAME", "-o", "OUT", "-sq"}, 1, "Unknown option: -sq\n", false},
        {{"-o", "OUT", "-o"}, 1, NO_O_FILE, false},
    };
    for (const Case &c : cases) {
        remove(paths.out.c_str());
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        std::string err = c.err;
        if (err.compare(0, 7, "MISSING") == 0)
            err = paths.missing + err.substr(7);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(err, r.err);
        EXPECT_EQ("", r.out);
        ASSERT_EQ(c.made, exists(paths.out));
        if (c.made) {
            EXPECT_EQ("", zt::read_file(paths.out));
        }
    }
}

// A run that only writes the usage text, --help or --version, and a long
// mode that lacks the file it reads, leave an -o file that exists as it
// was, and make none; the mode says what it lacks, with status 1.
TEST_F(CommandLine, RunsThatReadNothingTouchNoFile)
{
    const std::string kept = "an older listing\n";
    const std::string game = zt::read_file(paths.game);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"-o", "OUT"}, 0, USAGE},
        {{"-o", "OUT", "-v", "-sc"}, 0, USAGE},
        {{"-oOUT", "-h"}, 0, USAGE},
        {{"-o", "OUT", "-?", "GAME"}, 0, USAGE},
        {{"-o", "OUT", "--help"}, 0, ""},
        {{"-o", "OUT", "--version"}, 0, ""},
        {{"--json", "-o", "OUT"}, 1, "--json needs a game file\n"},
        {{"-o", "OUT", "--dot"}, 1, "--dot needs a game file\n"},
        {{"--check", "-o", "OUT"}, 1, "--check needs a game file\n"},
        {{"--basic", "-oOUT"}, 1, "--basic needs a .P file\n"},
        {{"-sc", "--vars", "-o", "OUT"}, 1, "--vars needs a .P file\n"},
        {{"-o", "OUT", "--scan"}, 1, "--scan needs the names of the files to scan\n"},
        {{"--apply", "OUT2", "-o", "GAME"}, 1, "--apply needs a game file after the document\n"},
        {{"--apply", "OUT2", "-o", "OUT"}, 1, "--apply needs a game file after the document\n"},
        {{"--apply", "OUT2"}, 1, "--apply needs a game file after the document\n"},
        {{"--json", "-h", "-o", "OUT"}, 0, USAGE},   // -h is the usage text still
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(join(c.args));
        for (bool existed : {true, false}) {
            remove(paths.out.c_str());
            if (existed) {
                FILE *f = fopen(paths.out.c_str(), "w");
                ASSERT_NE(nullptr, f);
                fputs(kept.c_str(), f);
                fclose(f);
            }
            zt::Output r = run(c.args);
            EXPECT_EQ(c.status, r.status);
            EXPECT_EQ(c.err, r.err);
            EXPECT_EQ(existed, exists(paths.out));
            if (existed) {
                EXPECT_EQ(kept, zt::read_file(paths.out));
            }
            EXPECT_EQ(game, zt::read_file(paths.game));
        }
    }
}

// A refused command line leaves a file that already exists as it was.
TEST_F(CommandLine, RefusedCommandLineEmptiesNoFile)
{
    const std::string kept = "an older listing\n";
    const std::vector<std::vector<std::string>> cases = {
        {"-o", "OUT", "GAME", "OUT2"},   // OUT2, named as an input, too
        {"-o", "OUT", "-o", "GAME", "GAME"},
        {"-o", "OUT", "GAME", "-zz"},
        {"-o", "OUT", "-o", "OUT2", "GAME", "-o"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(join(args));
        for (const std::string &name : {paths.out, paths.out2}) {
            FILE *f = fopen(name.c_str(), "w");
            ASSERT_NE(nullptr, f);
            fputs(kept.c_str(), f);
            fclose(f);
        }
        zt::Output r = run(args);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(kept, zt::read_file(paths.out));
        EXPECT_EQ(kept, zt::read_file(paths.out2));
    }
}

TEST_F(CommandLine, OutputFileThatCannotBeMade)
{
    std::string nodir = zt::temp_path("no-such-folder/out.txt");
    std::string folder = zt::temp_path("");   // the temporary folder itself

    zt::Output r = run({"-o", nodir, "GAME"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(nodir + ENOENT_TEXT, r.err);
    EXPECT_EQ("", r.out);

    r = run({"-o", folder, "GAME"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(folder + ": Is a directory\n", r.err);

    // The run ends there: the input is not opened, later -o files not made.
    r = run({"-o", nodir, "MISSING", "-o", "OUT"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(nodir + ENOENT_TEXT, r.err);
    EXPECT_FALSE(exists(paths.out));

    // An earlier -o file is made and stays empty.
    r = run({"-o", "OUT", "GAME", "-o" + nodir});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(nodir + ENOENT_TEXT, r.err);
    EXPECT_EQ("", zt::read_file(paths.out));
}

TEST_F(CommandLine, ListingWrittenBeforeAFailureReachesTheFile)
{
    std::string game = zt::save_temp("noc.p", full_game(false).build());
    zt::Output r = zt::run({"-o", paths.out, game});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
    EXPECT_EQ("", r.out);
    std::string cond = FULL_SECTIONS[COND];
    EXPECT_EQ(HEADER + cond.substr(0, cond.find("40f4")),
              zt::read_file(paths.out));
}

// ---------------------------------------------------------------------------
// An -o file that is the input file is refused before it is opened.

TEST_F(CommandLine, OutputFileThatIsTheInput)
{
    const std::string game = zt::read_file(paths.game);
    std::string folder = paths.game.substr(0, paths.game.rfind('/'));
    std::string base = paths.game.substr(folder.size() + 1);
    std::string dotted = folder + "/./" + base;
    std::string doubled = folder + "//" + base;
    std::string link_name = zt::temp_path("hard-link.p");
    std::string sym_name = zt::temp_path("sym-link.p");
    remove(link_name.c_str());
    remove(sym_name.c_str());
    ASSERT_EQ(0, link(paths.game.c_str(), link_name.c_str()));
    ASSERT_EQ(0, symlink(paths.game.c_str(), sym_name.c_str()));

    struct Case {
        std::vector<std::string> args;
        std::string name;   // as the message gives it
    };
    const Case cases[] = {
        {{"-o", "GAME", "GAME"}, paths.game},
        {{"GAME", "-o", "GAME"}, paths.game},
        {{"-o" + paths.game, "GAME"}, paths.game},
        {{"-O", dotted, "GAME"}, dotted},
        {{"-o", "GAME", dotted}, paths.game},
        {{"-o", doubled, "GAME", "-sc"}, doubled},
        {{"-o", link_name, "GAME"}, link_name},
        {{"GAME", "-o", sym_name}, sym_name},
        {{"-sc", "-o", "GAME", "-v", "GAME", "-sw"}, paths.game},
        {{"-o", "GAME", "-x", "GAME"}, paths.game},   // met before -x
        {{"-o", "GAME", "GAME", "GAME"}, paths.game}, // and the second name
        {{"-o", "GAME", "GAME", "-h"}, paths.game},
        {{"-O", "OUT", "-o", "GAME", "GAME"}, paths.game},  // OUT is -O's
    };
    for (const Case &c : cases) {
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("Output file is the input file: " + c.name + "\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(game, zt::read_file(paths.game));
    }
}

// Each -o file is looked up once and each input once, however many there
// are: the input is found among many -o files, early or late, in a listing
// and in a scan.
TEST_F(CommandLine, OutputFileThatIsTheInputAmongMany)
{
    const std::string game = zt::read_file(paths.game);
    for (int at : {0, 5, 1023, 1024, 1030}) {   // 1024 are looked up at once
        for (bool scan : {false, true}) {
            std::vector<std::string> args;
            for (int k = 0; k < 1031; k++) {
                args.push_back("-o");
                args.push_back(k == at ? paths.game : zt::temp_path("many" + std::to_string(k)));
            }
            if (scan)
                args.insert(args.end(), {"--scan", paths.out, paths.game, paths.out2});
            else
                args.push_back(paths.game);
            SCOPED_TRACE(std::to_string(at) + (scan ? " --scan" : ""));
            zt::Output r = zt::run(args);
            EXPECT_EQ(1, r.status);
            EXPECT_EQ("Output file is the input file: " + paths.game + "\n", r.err);
            EXPECT_EQ(game, zt::read_file(paths.game));
            EXPECT_FALSE(exists(zt::temp_path("many0")) || exists(zt::temp_path("many1030")));
        }
    }
}

TEST_F(CommandLine, RefusalOfTheInputAsOutputMakesNoFile)
{
    const std::string game = zt::read_file(paths.game);
    zt::Output r = run({"-o", "OUT", "-o", "GAME", "-o", "OUT2", "GAME"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Output file is the input file: " + paths.game + "\n", r.err);
    EXPECT_FALSE(exists(paths.out));
    EXPECT_FALSE(exists(paths.out2));
    EXPECT_EQ(game, zt::read_file(paths.game));

    // An earlier fault is reported instead.
    r = run({"-x", "-o", "GAME", "GAME"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Unknown option: -x\n", r.err);
    r = run({"-o", "GAME", "GAME", "-o"});
    EXPECT_EQ("Output file is the input file: " + paths.game + "\n", r.err);
    EXPECT_EQ(game, zt::read_file(paths.game));
}

TEST_F(CommandLine, OutputFileThatOnlyLooksLikeTheInput)
{
    // A copy of the input is another file: it is overwritten.
    std::string copy = zt::save_temp("copy.p", tiny_game().build());
    zt::Output r = run(plus({"-o", copy, "GAME"}, ALL_SKIPS));
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(HEADER, zt::read_file(copy));

}

// An -o file that names the input's path is refused also when no such
// file exists: writing it would make the input.
TEST_F(CommandLine, OutputFileThatWouldMakeTheInput)
{
    std::string folder = paths.out.substr(0, paths.out.rfind('/'));
    std::string base = paths.out.substr(folder.size() + 1);
    struct Case {
        std::vector<std::string> args;
        std::string name;   // as the message gives it
    };
    const Case cases[] = {
        {{"-o", "OUT", "OUT"}, paths.out},
        {{"OUT", "-o", folder + "/./" + base}, folder + "/./" + base},
        {{"-o" + folder + "//" + base, "OUT"}, folder + "//" + base},
    };
    for (const Case &c : cases) {
        remove(paths.out.c_str());
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("Output file is the input file: " + c.name + "\n", r.err);
        EXPECT_FALSE(exists(paths.out));
    }

    // Another name in the same folder is another file.
    remove(paths.out.c_str());
    zt::Output r = run({"-o", "OUT", "MISSING"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(paths.missing + ENOENT_TEXT, r.err);
    EXPECT_TRUE(exists(paths.out));
}

// ---------------------------------------------------------------------------
// A name in a message has its control codes escaped: no line is forged.

TEST_F(CommandLine, ControlCodesInMessagesAreEscaped)
{
    const std::string dir = zt::temp_path("");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{dir + "x\nfake.p: 0000: warning: injected.p"},
         dir + "x\\nfake.p: 0000: warning: injected.p: No such file or directory\n"},
        {{dir + "a\x1b[31mred\tb\r.p"},
         dir + "a\\x1b[31mred\\tb\\r.p: No such file or directory\n"},
        {{dir + "back\\slash\x7f.p"}, dir + "back\\slash\\x7f.p: No such file or directory\n"},
        {{"-x\nUnknown option: -y"}, "Unknown option: -x\\nUnknown option: -y\n"},
        {{"-o", dir + "no-folder/\n.txt", "GAME"},
         dir + "no-folder/\\n.txt: No such file or directory\n"},
        {{"--json", "--dot\n"}, "Unknown option: --dot\\n\n"},
    };
    for (const Case &c : cases) {
        zt::Output r = run(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
    }
    std::string odd = zt::save_temp("two\nlines.p", tiny_game().build());
    zt::Output r = run({"-o", odd, odd});
    EXPECT_EQ("Output file is the input file: " + zt::temp_path("two\\nlines.p") + "\n",
              r.err);
}

// ---------------------------------------------------------------------------
// A listing that cannot be written is a failure.

TEST_F(CommandLine, OutputFileThatRefusesWrites)
{
    zt::Output r = run(plus({"-o", "/dev/full", "GAME"}, ALL_SKIPS));
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/dev/full: No space left on device\n", r.err);
    EXPECT_EQ("", r.out);

    std::string game = zt::save_temp("full.p", full_game().build());
    r = zt::run({"-o/dev/full", "-v", game});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/dev/full: No space left on device\n", r.err);

    // A data failure after part of the listing: both are reported.
    std::string noc = zt::save_temp("noc.p", full_game(false).build());
    r = zt::run({"-o", "/dev/full", noc});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n"
              "/dev/full: No space left on device\n", r.err);
}

TEST_F(CommandLine, NothingWrittenNothingToReport)
{
    // Runs that write no listing do not find the device full.
    zt::Output r = run({"-o", "/dev/full"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(USAGE, r.err);

    r = run({"-o", "/dev/full", "MISSING"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(paths.missing + ENOENT_TEXT, r.err);

    Program no_4310;
    no_4310.num_var('O', 0);
    std::string path = zt::save_temp("no4310.p", no_4310.build());
    r = zt::run({"-o", "/dev/full", path});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Cannot find BASIC line 4310\n", r.err);
}

// ---------------------------------------------------------------------------
// --help and --version: on standard output, status 0, no file made; the
// usage text of -h stays as it is.

// The options that take a value take the next argument, whatever it
// begins with, or the text after "="; a missing or unfit value is refused
// where it stands, and no -o file is made.
TEST_F(CommandLine, OptionsWithAValue)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;   // "GAME" stands for the game's path
    };
    const Case cases[] = {
        {{"GAME", "--program"}, 1,
         "--program should be followed by a program's number, its name or all.\n"},
        {{"--name"}, 1, "--name should be followed by the name for the tape.\n"},
        {{"GAME", "--rate"}, 1, "--rate should be followed by the WAV's samples a second.\n"},
        {{"--rate", "11024", "GAME"}, 1,
         "--rate takes 11025 to 192000 samples a second, not 11024\n"},
        {{"--rate=192001", "GAME"}, 1,
         "--rate takes 11025 to 192000 samples a second, not 192001\n"},
        {{"--rate", "44k", "GAME"}, 1, "--rate takes 11025 to 192000 samples a second, not 44k\n"},
        {{"--program", "65536", "GAME"}, 1,
         "--program takes a number from 1, a name or all, not 65536\n"},
        {{"--program=", "GAME"}, 1, "--program takes a number from 1, a name or all, not \n"},
        {{"--program", "-x", "GAME"}, 1, "GAME: no program is named -x (it holds 1 program)\n"},
        {{"--program", "1", "--rate", "192000", "--name", "-o", "GAME", "-sc", "-so", "-sl",
          "-sm", "-sn", "-sv", "-ss", "-sw"}, 0, ""},
        {{"--program=ALL", "GAME"}, 1,
         "--program all is for --convert and --scan: the listing takes one program\n"},
        {{"-x", "--rate", "1"}, 1, "Unknown option: -x\n"},    // the first decides
        {{"--rate", "1", "-x"}, 1, "--rate takes 11025 to 192000 samples a second, not 1\n"},
        {{"--rate", "1", "GAME", "GAME"}, 1, "--rate takes 11025 to 192000 samples a second, not 1\n"},
        {{"--json=1", "GAME"}, 1, "Unknown option: --json=1\n"},   // no value
        {{"--convert"}, 1, "--convert needs a file to convert\n"},
        {{"--json", "--convert", "GAME"}, 1, "--convert cannot be combined with --json\n"},
        {{"--apply=OUT2"}, 1, "--apply needs a game file after the document\n"},
        {{"--program", "2", "--scan"}, 1, "--scan needs the names of the files to scan\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(join(c.args));
        remove(paths.out.c_str());
        zt::Output r = run(plus({"-o", "OUT"}, c.args));
        std::string err = c.err;
        if (err.compare(0, 4, "GAME") == 0)
            err = paths.game + err.substr(4);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(err, r.err);
        EXPECT_EQ(c.status == 0 || err != c.err, exists(paths.out));
    }
}

TEST_F(CommandLine, HelpAndVersion)
{
    zt::Output r = run({"--help", "-o", "OUT", "GAME"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_FALSE(exists(paths.out));
    for (const char *option : {"-v ", "-o FILE", "-sc", "-so", "-sl", "-sm", "-sn", "-sv",
                               "-ss", "-sw", "-h, -?", "--json", "--dot", "--basic",
                               "--vars", "--scan", "--check", "--apply", "--convert",
                               "--program N", "--name NAME", "--rate HZ", "--help",
                               "--version"})
        EXPECT_NE(std::string::npos, r.out.find("\n  " + std::string(option)))
            << option;

    r = run({"GAME", "--version"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("zandrift " ZANDRIFT_VERSION "\n", r.out);

    r = run({"-h"});
    EXPECT_EQ(USAGE, r.err);
    EXPECT_EQ("", r.out);

    r = run({"--helps"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Unknown option: --helps\n", r.err);
}

// Every mode --help names is an option the command line takes.
TEST_F(CommandLine, HelpNamesOnlyOptionsThatExist)
{
    zt::Output help = run({"--help"});
    size_t at = 0;
    while ((at = help.out.find("\n  --", at)) != std::string::npos) {
        std::string option = help.out.substr(at + 3, help.out.find(' ', at + 3) - at - 3);
        at++;
        zt::Output r = run({option, "GAME"});
        EXPECT_EQ(std::string::npos, r.err.find("Unknown option")) << option;
    }
}
