// Inputs the fuzzer once found faults with, run the ways the fuzzer runs
// them: each run ends with status 0 or 1, no output runs away, and a file
// that lists comes back from its own export.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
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

// --apply of the file's own export: a file that lists comes back byte for
// byte, or is refused as one whose areas cannot be laid out anew.
void given_back_or_refused(const std::string &f)
{
    zt::Output json = zt::run({"--json", f});
    std::string doc = zt::temp_path("own.json"), out = zt::temp_path("again.p");
    std::remove(out.c_str());
    pb::save_bytes(doc, pb::Bytes(json.out.begin(), json.out.end()));
    zt::Output r = zt::run({"--apply", doc, f, "-o", out});
    EXPECT_TRUE(r.status == 0 || r.status == 1) << f << " --apply";
    if (zt::run({f}).status != 0)
        return;
    size_t last = r.err.rfind('\n', r.err.size() > 1 ? r.err.size() - 2 : 0);
    std::string reason = r.err.substr(last == std::string::npos ? 0 : last + 1);   // warnings first
    if (r.status == 0)
        EXPECT_TRUE(zt::read_file(f) == zt::read_file(out)) << f;
    else
        EXPECT_EQ(0u, reason.rfind("The game's ", 0)) << f << ": " << r.err;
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
        for (const std::string mode : {"--json", "--dot", "--basic", "--vars", "--check", "--scan"}) {
            zt::Output r = zt::run({mode, f});
            EXPECT_TRUE(r.status == 0 || r.status == 1) << f << " " << mode;
            EXPECT_LT(r.out.size(), 10000000u) << f << " " << mode;
            // Status 1 comes with a message; --check's findings and a
            // scan's row of a file it cannot read are theirs.
            bool said = !r.err.empty() || (mode == "--check" && !r.out.empty());
            if (r.status == 1 && mode != "--scan") {
                EXPECT_TRUE(said) << f << " " << mode;
            }
        }
        given_back_or_refused(f);
    }
}

}  // namespace
