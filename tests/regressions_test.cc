// Inputs the fuzzer once found faults with, run the ways the fuzzer runs
// them: each run ends with status 0 or 1, no output runs away, and a file
// that lists comes back from its own export; and each through the fuzz
// target of its family, with every check the fuzzer makes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support.h"

// A fault that a fuzz target's checks found: here it fails the test that
// ran the input.
void fz::finding(const char *what)
{
    throw std::runtime_error(what);
}

namespace {

std::vector<std::string> regressions(const std::string &folder = "regressions")
{
    std::vector<std::string> files;
    std::string dir = ZANDRIFT_SOURCE_DIR "/tests/fuzz/" + folder;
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

// The fuzz targets and the fixtures of each: the .P files that the fuzzing
// of the modes found, with the example games, whose edits and round trips
// the apply target checks; the tapes that the fuzzing of the tapes found.
struct target {
    const char *name;
    void (*check)(const uint8_t *data, size_t size);
    const char *folder;
};

const target TARGETS[] = {
    {"listing", fz::listing_target, "regressions"},
    {"export", fz::export_target, "regressions"},
    {"apply", fz::apply_target, "regressions"},
    {"tape", fz::tape_target, "tapes"},
};

TEST(Regressions, EachPassesItsFuzzTarget)
{
    for (const target &t : TARGETS) {
        std::vector<std::string> files = regressions(t.folder);
        ASSERT_FALSE(files.empty()) << t.folder;
        if (std::string(t.folder) == "regressions")
            for (const char *game : {"demo.p", "tower.p"})
                files.push_back(ZANDRIFT_SOURCE_DIR "/examples/" + std::string(game));
        for (const std::string &f : files) {
            std::string bytes = zt::read_file(f);
            try {
                t.check((const uint8_t *)bytes.data(), bytes.size());
            } catch (const std::runtime_error &e) {
                ADD_FAILURE() << f << " in the " << t.name << " target: " << e.what();
            }
        }
    }
}

}  // namespace
