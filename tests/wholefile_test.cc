// A binary output written whole or not at all: a new or replaced file as
// written, and after a full disk, an abandoned write or an interrupt the
// target as it was and no temporary file left beside it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/wholefile.h"
#include "support.h"

namespace {

const std::string OLD = "the old game's bytes";

std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *d = opendir(folder.c_str());
    while (struct dirent *e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

void put(const std::string &path, const std::string &bytes)
{
    pb::save_bytes(path, pb::Bytes(bytes.begin(), bytes.end()));
}

// 0, or the error number of the write or of the commit.
int write_whole(const std::string &path, const std::string &bytes)
{
    FILE *f = whole_open(path.c_str());
    if (!f)
        return errno;
    if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        int err = errno;
        whole_abandon();
        return err;
    }
    return whole_commit();
}

// `body` in a child process; its wait status.
int in_child(const std::function<int()> &body)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

unsigned mode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(WholeFile, NewAndReplacedFiles)
{
    std::string folder = zt::make_folder(), target = folder + "/game.p";
    ASSERT_EQ(0, write_whole(target, "new"));
    EXPECT_EQ("new", zt::read_file(target));
    EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(folder));

    const unsigned modes[] = {0600, 0640, 0755};   // each kept as it was
    for (unsigned mode : modes) {
        put(target, OLD);
        ASSERT_EQ(0, chmod(target.c_str(), mode));
        ASSERT_EQ(0, write_whole(target, "replaced"));
        EXPECT_EQ("replaced", zt::read_file(target));
        EXPECT_EQ(mode, mode_of(target));
        EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(folder));
    }
}

TEST(WholeFile, AbandonedWriteLeavesTheTargetAsItWas)
{
    std::string folder = zt::make_folder(), target = folder + "/game.p";
    for (bool existed : {false, true}) {
        if (existed)
            put(target, OLD);
        FILE *f = whole_open(target.c_str());
        ASSERT_NE(nullptr, f);
        fputs("half a game", f);
        whole_abandon();
        EXPECT_EQ(existed ? std::vector<std::string>{"game.p"}
                          : std::vector<std::string>{},
                  entries(folder));
        if (existed) {
            EXPECT_EQ(OLD, zt::read_file(target));
        }
    }
}

// A disk that fills: the write or the flush fails, and nothing is lost.
TEST(WholeFile, FullDiskLeavesTheTargetAsItWas)
{
    const std::string game(20000, 'G');   // past every buffer on the way
    for (bool existed : {false, true}) {
        std::string folder = zt::make_folder(), target = folder + "/game.p";
        if (existed)
            put(target, OLD);
        int status = in_child([&] {
            zt::limit_file_size(1000);
            return write_whole(target, game);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(EFBIG, WEXITSTATUS(status));
        EXPECT_EQ(existed ? std::vector<std::string>{"game.p"}
                          : std::vector<std::string>{},
                  entries(folder));
        if (existed) {
            EXPECT_EQ(OLD, zt::read_file(target));
        }
    }
}

// Ctrl-C, a kill or the end of the terminal while the file is written:
// the run ends as the signal says, and the temporary file is gone.
TEST(WholeFile, InterruptRemovesTheTemporaryFile)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        std::string folder = zt::make_folder(), target = folder + "/game.p";
        put(target, OLD);
        int status = in_child([&] {
            FILE *f = whole_open(target.c_str());
            if (!f)
                return 1;
            fputs("half a game", f);
            fflush(f);
            raise(sig);
            return 2;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(sig, WTERMSIG(status));
        EXPECT_EQ(std::vector<std::string>{"game.p"}, entries(folder)) << sig;
        EXPECT_EQ(OLD, zt::read_file(target));
    }
    // Once the file is in place, an interrupt is the program's own again.
    int status = in_child([&] {
        std::string folder = zt::make_folder();
        if (write_whole(folder + "/game.p", "new") != 0)
            return 1;
        signal(SIGINT, [](int) { _exit(3); });
        raise(SIGINT);
        return 2;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

// A device or a pipe is written directly, and its errors are the commit's.
TEST(WholeFile, TargetsThatAreNoRegularFile)
{
    EXPECT_EQ(0, write_whole("/dev/null", "bytes"));
    EXPECT_EQ(ENOSPC, write_whole("/dev/full", "bytes"));

    std::string folder = zt::make_folder(), fifo = folder + "/pipe";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    fflush(nullptr);
    pid_t reader = fork();
    if (reader == 0) {
        std::string got = zt::read_file(fifo);
        put(folder + "/got", got);
        _exit(0);
    }
    EXPECT_EQ(0, write_whole(fifo, "through the pipe"));
    waitpid(reader, nullptr, 0);
    EXPECT_EQ("through the pipe", zt::read_file(folder + "/got"));
    EXPECT_EQ((std::vector<std::string>{"got", "pipe"}), entries(folder));
}

// A temporary file of another run, or one left behind, is not touched.
TEST(WholeFile, TemporaryNamesInUseAreLeftAlone)
{
    std::string folder = zt::make_folder();
    put(folder + "/.zandrift00.tmp", "another run's");
    put(folder + "/.zandrift01.tmp", "another run's");
    ASSERT_EQ(0, write_whole(folder + "/game.p", "new"));
    EXPECT_EQ((std::vector<std::string>{".zandrift00.tmp", ".zandrift01.tmp", "game.p"}),
              entries(folder));
    EXPECT_EQ("another run's", zt::read_file(folder + "/.zandrift00.tmp"));
    EXPECT_EQ("new", zt::read_file(folder + "/game.p"));
}

TEST(WholeFile, TargetsThatCannotBeMade)
{
    std::string folder = zt::make_folder();
    EXPECT_EQ(ENOENT, write_whole(folder + "/no-such-folder/game.p", "new"));
    EXPECT_EQ(EISDIR, write_whole(folder, "new"));
    EXPECT_EQ(std::vector<std::string>{}, entries(folder));
}
