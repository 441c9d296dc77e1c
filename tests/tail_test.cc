// Splitting a DOS command tail into arguments.
#include "cli/tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(std::string tail)
{
    static char name[] = "";
    std::vector<char> buf(tail.begin(), tail.end());
    buf.push_back(0);
    char *argv[TAIL_ARGS + 2];
    int argc = split_tail(buf.data(), name, argv);
    std::vector<std::string> r;
    for (int i = 1; i < argc; i++)
        r.push_back(argv[i]);
    EXPECT_EQ(nullptr, argv[argc]);
    EXPECT_STREQ("", argv[0]);
    return r;
}

TEST(Tail, SplitsAtWhiteSpaceOnly)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(V{}, split(""));
    EXPECT_EQ(V{}, split(" \t "));
    EXPECT_EQ((V{"-v", "GAME.P"}), split(" -v  GAME.P "));
    // Tab, line feed, vertical tab, form feed and carriage return all split.
    EXPECT_EQ((V{"a", "b", "c", "d", "e", "f"}), split("a\tb\nc\vd\fe\rf"));
    // No quoting and no wildcards.
    EXPECT_EQ((V{"\"MY", "GAME.P\"", "*.P"}), split("\"MY GAME.P\" *.P"));
}

TEST(Tail, TakesAtMost28Arguments)
{
    std::string tail;
    for (int i = 1; i <= 30; i++)
        tail += "A" + std::to_string(i) + " ";
    std::vector<std::string> args = split(tail);
    ASSERT_EQ(28u, args.size());
    EXPECT_EQ("A1", args.front());
    EXPECT_EQ("A28", args.back());
}

}  // namespace
