// Inputs the fuzzer once found faults with, run the ways the fuzzer runs
// them: each run ends with status 0 or 1, and no output runs away.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

std::vector<std::string> regressions()
{
    std::vector<std::string> files;
    std::string dir = ZANDRIFT_SOURCE_DIR "/tests/fuzz/regressions";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return files;
    while (struct dirent *e = readdir(d))
        if (e->d_name[0] != '.')
            files.push_back(dir + "/" + e->d_name);
    closedir(d);
    return files;
}

TEST(Regressions, EachListsOrFailsCleanly)
{
    std::vector<std::string> files = regressions();
    ASSERT_FALSE(files.empty());
    for (const std::string &f : files) {
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{f}, {"-v", f},
              {"-v", "-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw", f}}) {
            zt::Output r = zt::run(args);
            EXPECT_TRUE(r.status == 0 || r.status == 1) << f;
            if (r.status == 0)
                EXPECT_EQ(0u, r.out.find(zt::HEADER)) << f;
            else
                EXPECT_FALSE(r.err.empty()) << f;
        }
        for (const char *mode : {"--json", "--dot", "--basic", "--vars", "--check", "--scan"}) {
            zt::Output r = zt::run({mode, f});
            EXPECT_TRUE(r.status == 0 || r.status == 1) << f << " " << mode;
            EXPECT_LT(r.out.size(), 10000000u) << f << " " << mode;
        }
    }
}

}  // namespace
