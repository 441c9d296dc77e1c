// The built program as a process of its own: its arguments, its working
// folder, its standard output and standard error, and its exit status.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const std::string USAGE = usage("zandrift");
const std::string FULL_DEVICE = ": No space left on device\n";

const std::string RESPONSE_TABLE =
    "40e0: Response [Event] table\n"
    "40e0: GO   _     Conditions:\n"
    "                    AT        1\n"
    "                 Actions:\n"
    "                    MESSAGE   1\n"
    "\n";

// full_game()'s whole listing.
const std::string FULL_LISTING =
    HEADER + RESPONSE_TABLE +
    "40f4: Process [Status] table\n"
    "40f4: _    _     Conditions:\n"
    "                    AT        1\n"
    "                 Actions:\n"
    "                    OKAY\n"
    "\n"
    "\n4102: Object 1\n      LAMP\n\n"
    "\n40a9: Location 1\n      8010 PRINT \"ROOM ONE\"\n"
    "\n409a: Message 1\n      5010 PRINT \"MSG ONE\"\n"
    "\n4119: Connections from   1:\n      GO   to   1\n\n"
    "4125: Word   1: GO  \n"
    "\n410c: Object   1 is initially in room   1."
    "\n407d: System message\n      0010 PRINT \"HELLO\"\n"
    "\n4133: Object   1 name GO  ";

// Many objects: a listing far longer than any output buffer (listed with
// -sc, as the game has no condition tables).
Program long_game(unsigned objects)
{
    Program p;
    p.line(4310, msgs_line());
    p.num_var('O', objects);
    p.char_array2('O', 4, std::vector<std::string>(objects, "LAMP"));
    p.num_array('Q', std::vector<double>(objects, 0));
    return p;
}

Proc spawn(const std::string &folder, const std::vector<std::string> &args,
           const std::string &stdout_to = "",
           const std::string &name = "zandrift")
{
    return zt::spawn(ZANDRIFT_EXE, folder, args, stdout_to, name);
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *d = opendir(folder.c_str());
    if (!d)
        throw std::runtime_error("cannot list " + folder);
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string join(const std::vector<std::string> &args)
{
    std::string s;
    for (const std::string &a : args)
        s += "[" + a + "]";
    return s;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = make_folder();
        full_game().save(dir + "/game.p");
        input = zt::read_file(dir + "/game.p");
    }

    void TearDown() override   // the folder holds files and empty folders
    {
        for (const std::string &name : entries(dir))
            remove((dir + "/" + name).c_str());
        remove(dir.c_str());
        remove((dir + ".stdout").c_str());
        remove((dir + ".stderr").c_str());
    }

    Proc exe(const std::vector<std::string> &args,
             const std::string &stdout_to = "")
    {
        return spawn(dir, args, stdout_to);
    }

    std::string file(const std::string &name)
    {
        return zt::read_file(dir + "/" + name);
    }

    std::string dir;
    std::string input;   // game.p's bytes
};

}  // namespace

// ---------------------------------------------------------------------------
// The usage text.

TEST_F(Executable, NoArgumentsWritesTheUsageText)
{
    Proc r = exe({});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(USAGE, r.err);
    EXPECT_EQ("", r.out);
}

TEST_F(Executable, UsageTextNamesTheProgramAsStarted)
{
    const std::string names[] = {"/usr/local/bin/zandrift", "zd", ""};
    for (const std::string &name : names) {
        Proc r = spawn(dir, {}, "", name);
        SCOPED_TRACE(name);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(usage(name), r.err);
        EXPECT_EQ("", r.out);
    }
    Proc r = spawn(dir, {"-h"}, "", "./zandrift");
    EXPECT_EQ(usage("./zandrift"), r.err);
}

TEST_F(Executable, UsageTextAndItsStatus)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"-h"}, 0},
        {{"-?"}, 0},
        {{"-Help"}, 0},
        {{"game.p", "-h", "-x"}, 0},
        {{"-v", "-sc"}, 0},                  // no file name
        {{"game.p", "other.p"}, 1},          // two file names
        {{"game.p", "game.p"}, 1},
        {{"missing.p", "game.p", "-q"}, 1},
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(USAGE, r.err);
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(dir));
}

TEST_F(Executable, OptionErrors)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"-"}, "Unknown option: -\n"},
        {{"game.p", "-sx"}, "Unknown option: -sx\n"},
        {{"--sc", "game.p"}, "Unknown option: --sc\n"},
        {{"game.p", "-o"}, "-o option should be followed by a filename.\n"},
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ("", r.out);
    }
}

// ---------------------------------------------------------------------------
// The listing, on standard output or in a file.

TEST_F(Executable, ListingOnStandardOutput)
{
    Proc r = exe({"game.p"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(FULL_LISTING, r.out);
}

TEST_F(Executable, SameListingAsTheRunInProcess)
{
    const std::vector<std::string> cases[] = {
        {"-v"}, {"-so", "-sw"}, {"-v", "-sc", "-sn"}};
    for (const auto &options : cases) {
        std::vector<std::string> args = options;
        args.push_back("game.p");
        Proc r = exe(args);
        args.back() = dir + "/game.p";
        zt::Output in = zt::run(args);
        SCOPED_TRACE(join(options));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(HEADER, r.out.substr(0, HEADER.size()));
        EXPECT_EQ(in.out, r.out);
    }
}

TEST_F(Executable, ListingToANamedFile)
{
    Proc r = exe({"-o", "out.txt", "game.p"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(FULL_LISTING, file("out.txt"));

    r = exe({"game.p", "-oattached.txt"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(FULL_LISTING, file("attached.txt"));
}

TEST_F(Executable, OutputFileNamesThatLookLikeOptions)
{
    struct Case {
        std::vector<std::string> args;
        std::string made;   // the file that gets the listing
    };
    const Case cases[] = {
        {{"-o", "-v", "game.p"}, "-v"},   // consumed: no verbose listing
        {{"-o", "-h", "game.p"}, "-h"},
        {{"-output", "game.p"}, "utput"},
        {{"-O", "-sc", "game.p"}, "-sc"},
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(FULL_LISTING, file(c.made));
        std::vector<std::string> expected = {c.made, "game.p"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, entries(dir));
        remove((dir + "/" + c.made).c_str());
    }
}

TEST_F(Executable, TwoOutputFiles)
{
    Proc r = exe({"-o", "first.txt", "-o", "second.txt", "game.p"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", file("first.txt"));
    EXPECT_EQ(FULL_LISTING, file("second.txt"));
}

TEST_F(Executable, ListingWrittenBeforeAFailureIsKept)
{
    full_game(false).save(dir + "/noc.p");
    Proc r = exe({"noc.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
    EXPECT_EQ(HEADER + RESPONSE_TABLE, r.out);

    r = exe({"-o", "out.txt", "noc.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(HEADER + RESPONSE_TABLE, file("out.txt"));
}

// ---------------------------------------------------------------------------
// Files that will not open.

TEST_F(Executable, InputThatCannotBeOpened)
{
    Proc r = exe({"missing.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("missing.p: No such file or directory\n", r.err);
    EXPECT_EQ("", r.out);

    r = exe({"-sc", "nowhere/game.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("nowhere/game.p: No such file or directory\n", r.err);

    // The -o file is made before the input is opened, and stays empty.
    r = exe({"missing.p", "-o", "out.txt"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("missing.p: No such file or directory\n", r.err);
    EXPECT_EQ("", file("out.txt"));
}

TEST_F(Executable, OutputFileThatCannotBeMade)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"-o", "nowhere/out.txt", "game.p"},
         "nowhere/out.txt: No such file or directory\n"},
        {{"-o", ".", "game.p"}, ".: Is a directory\n"},
        {{"game.p", "-o/"}, "/: Is a directory\n"},
        {{"-o", "nowhere/out.txt", "missing.p"},   // reported first
         "nowhere/out.txt: No such file or directory\n"},
        {{"-o", "nowhere/out.txt", "-x"},   // refused before anything opens
         "Unknown option: -x\n"},
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(dir));
}

// Started with standard streams closed, the program gives each the null
// device, so that no -o file takes a closed stream's place and its messages.
TEST_F(Executable, ClosedStandardStreams)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<int> closed;
        int status;
        std::string listing;   // what out.txt holds afterwards
    };
    const Case cases[] = {
        {{"-o", "out.txt", "missing.p"}, {2}, 1, ""},
        {{"-o", "out.txt", "game.p"}, {2}, 0, FULL_LISTING},
        {{"-o", "out.txt", "game.p"}, {0, 1, 2}, 0, FULL_LISTING},
        {{"-o", "out.txt", "game.p", "game.p"}, {1, 2}, 1, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(join(c.args));
        remove((dir + "/out.txt").c_str());
        std::vector<std::string> all = c.args;
        all.insert(all.begin(), "zandrift");
        std::vector<char *> argv;
        for (std::string &a : all)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0)
                _exit(127);
            for (int fd : c.closed)
                close(fd);
            execv(ZANDRIFT_EXE, argv.data());
            _exit(127);
        }
        int wstatus = 0;
        ASSERT_EQ(pid, waitpid(pid, &wstatus, 0));
        ASSERT_TRUE(WIFEXITED(wstatus));
        EXPECT_EQ(c.status, WEXITSTATUS(wstatus));
        if (c.listing == "none") {
            EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(dir));
        } else {
            EXPECT_EQ(c.listing, file("out.txt"));
        }
    }
}

// ---------------------------------------------------------------------------
// A listing that cannot be written.

TEST_F(Executable, OutputFileOnAFullDevice)
{
    Proc r = exe({"-o", "/dev/full", "game.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/dev/full" + FULL_DEVICE, r.err);
    EXPECT_EQ("", r.out);

    r = exe({"-o/dev/full", "-v", "game.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/dev/full" + FULL_DEVICE, r.err);
}

TEST_F(Executable, StandardOutputOnAFullDevice)
{
    Proc r = exe({"game.p"}, "/dev/full");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("standard output" + FULL_DEVICE, r.err);

    r = exe({"-v", "-sc", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw", "-so",
             "game.p"},
            "/dev/full");   // the header line alone
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("standard output" + FULL_DEVICE, r.err);

    full_game(false).save(dir + "/noc.p");
    r = exe({"noc.p"}, "/dev/full");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\nstandard output" + FULL_DEVICE,
              r.err);
}

TEST_F(Executable, LongListingOnAFullDevice)
{
    long_game(3000).save(dir + "/long.p");
    Proc whole = exe({"-sc", "long.p"});
    ASSERT_EQ(0, whole.status);
    ASSERT_GT(whole.out.size(), 100000u);   // past every buffer on the way

    Proc r = exe({"-sc", "long.p"}, "/dev/full");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("standard output" + FULL_DEVICE, r.err);   // once
    r = exe({"-o", "/dev/full", "-sc", "long.p"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/dev/full" + FULL_DEVICE, r.err);
}

TEST_F(Executable, FullDeviceThatIsNotWrittenTo)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{}, 0, USAGE},
        {{"-h"}, 0, USAGE},
        {{"game.p", "game.p"}, 1, USAGE},
        {{"missing.p"}, 1, "missing.p: No such file or directory\n"},
        {{"-o", "out.txt", "game.p"}, 0, ""},   // the listing went elsewhere
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args, "/dev/full");
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.err, r.err);
    }
    EXPECT_EQ(FULL_LISTING, file("out.txt"));
}

// ---------------------------------------------------------------------------
// The input is never the output.

TEST_F(Executable, OutputFileThatIsTheInput)
{
    ASSERT_EQ(0, link((dir + "/game.p").c_str(), (dir + "/alias.p").c_str()));
    ASSERT_EQ(0, mkdir((dir + "/sub").c_str(), 0755));
    struct Case {
        std::vector<std::string> args;
        std::string name;
    };
    const Case cases[] = {
        {{"-o", "game.p", "game.p"}, "game.p"},
        {{"game.p", "-o", "game.p"}, "game.p"},
        {{"-o", "alias.p", "game.p"}, "alias.p"},       // a hard link
        {{"-oalias.p", "game.p"}, "alias.p"},
        {{"-o", "game.p", "alias.p"}, "game.p"},
        {{"-o", "./game.p", "game.p"}, "./game.p"},     // other spellings
        {{"-o", "sub/../game.p", "game.p"}, "sub/../game.p"},
        {{"-o", dir + "/game.p", "game.p"}, dir + "/game.p"},
        {{"-o", "game.p", "sub/../alias.p"}, "game.p"},
        {{"-O", "out.txt", "-o", "./alias.p", "game.p"}, "./alias.p"},
    };
    for (const Case &c : cases) {
        Proc r = exe(c.args);
        SCOPED_TRACE(join(c.args));
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("Output file is the input file: " + c.name + "\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(input, file("game.p"));
    }
    // The last case's earlier -o file was not made either.
    std::vector<std::string> expected = {"alias.p", "game.p", "sub"};
    EXPECT_EQ(expected, entries(dir));
}
