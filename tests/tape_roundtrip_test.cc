// A .P to each tape form and back gives the same bytes, for the real ZX81
// files and the examples; the real files whose structure is odd come back
// unchanged, with the warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tape_support.h"

namespace fs = std::filesystem;

namespace {

// The real files that the structure's witness finds odd: system variables
// out of order, BASIC lines that do not end at D_FILE, a display file of
// 26 NEWLINEs, or a last byte that is not 128 (the Forth files keep data
// there).
const std::set<std::string> odd_files = {
    "AdrianPilko__ZX81-1K-Experiments__1K_Tetris.p",
    "AdrianPilko__ZX81-1K-Experiments__minimal.p",
    "AdrianPilko__ZX81-1K-Experiments__tetris.p",
    "AdrianPilko__ZX81-1K-Experiments__tetris16K.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_nolimits_81.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_3DMAZE.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_ACEMINES.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_BREAKOUT-STD.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_BREAKOUT.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_HANOI.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_MANCALA.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_MILLIPEDE.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_PLOT-TEST.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_SOKOBAN.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_Progs_SUDOKU.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_tforth10-std.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_tForth_tforth10.p",
    "chernandezba__zesarux-extras__extras_media_zx81_hires_wrx_nucinv16.p",
    "ikjordan__picozx81__examples_ZX81_Demos_head.p",
    "stroebeljc__EightyOne__Release_Files_Examples_ZX81_Programs_Modem_TS2050_Timex_Computer_Corp_Timex_TS2050_Utility_-_Smart_Terminal_1.p",
    "stroebeljc__EightyOne__Release_Files_ZXpand_SD_Card_js_minerman.p",
};

std::vector<fs::path> programs()
{
    std::vector<fs::path> files;
    for (auto &e : fs::directory_iterator(zt::SHARED + "/zx81-files"))
        if (e.path().extension() == ".p")
            files.push_back(e.path());
    for (auto &e : fs::directory_iterator(ZANDRIFT_SOURCE_DIR "/examples"))
        if (e.path().extension() == ".p")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(TapeRoundTrip, EachFormGivesTheProgramBack)
{
    std::set<std::string> odd_seen;
    size_t checked = 0;
    for (const fs::path &file : programs()) {
        pb::Bytes p = zt::file_program(file.string());
        if (p.size() < 13)
            continue;   // the empty file: no tape holds it (TapeWrite tests the refusal)
        for (const char *form : { "game.wav", "game.tzx", "game.p81", "game.p" }) {
            std::string tape = zt::write_tape({ { "GAME", p } }, form, 11025);
            zt::TapeRead r = zt::read_tape(tape, form);
            ASSERT_EQ(0, r.status) << file << " as " << form << ": " << r.err;
            ASSERT_EQ(1u, r.programs.size()) << file << " as " << form;
            const zt::TapeEntry &back = r.programs[0];
            EXPECT_FALSE(back.refused) << file << " as " << form << ": " << back.trouble;
            EXPECT_EQ(0u, back.doubts) << file << " as " << form << ": " << back.doubt;
            EXPECT_TRUE(back.bytes == p) << file << " as " << form;
            EXPECT_EQ(std::string(form) == "game.p" ? "" : "GAME", back.name);
            if (back.odd)
                odd_seen.insert(file.filename().string());
        }
        checked++;
    }
    EXPECT_EQ(115u, checked);   // 113 real files and the two examples
    EXPECT_EQ(odd_files, odd_seen);
}
