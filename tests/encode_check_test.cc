// The syntax check of a BASIC line's codes: what the ZX81's line editor
// takes and what it turns away, and every line that real ZX81s stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"
#include "zx81/basic.h"
#include "zx81/encode.h"
#include "zx81/encode_check.h"

namespace {

namespace fs = std::filesystem;

const unsigned long ROOM = 65536;

struct Checked {
    long at;   // as check_line gives it: 0, or the code's index + 1
    std::string why;
};

Checked check_codes(const pb::Bytes &codes)
{
    const char *why = "";
    long at = check_line(codes.data(), codes.size(), &why);
    return {at, at ? why : ""};
}

// The codes of a line's text, as the export writes it.
pb::Bytes codes_of(const std::string &text)
{
    std::vector<unsigned char> buf(ROOM);
    unsigned long count = 0;
    EXPECT_EQ(0, encode_line(text.data(), text.size(), buf.data(), ROOM, &count)) << text;
    buf.resize(count);
    return pb::Bytes(buf.begin(), buf.end());
}

}  // namespace

// Lines the editor stores, of every command and every kind of operand.
TEST(EncodeCheck, TakesWhatTheEditorStores)
{
    const char *const lines[] = {
        " PRINT \"A\";\"B\"",
        " PRINT ",
        " PRINT ,,\"YOU ARE CARRYING:\"",
        " PRINT  AT 21,0;\"WHAT NOW?\";",
        " PRINT  TAB 4;\"[KEEPERS ONLY]\"",
        " PRINT \"SCORE \";S*25;\" PER CENT.\"",
        " PRINT \"HE SAID  \"\" HI \"\" \"",
        " PRINT A$(2 TO 5);A$( TO 3);A$(4 TO );\"ABC\"(2)",
        " PRINT -X+ SIN  PI *2 ** ( NOT Y)",
        " PRINT  NOT A=B",
        " PRINT  CHR$  CODE  INKEY$ ; STR$ (1E5+.5)",
        " LPRINT  RND ",
        " LET NUM CARRIED=NUM CARRIED+1",
        " LET A$(3)=\"X\"",
        " LET B(1,2)=(3+4)*(5-(6/7))",
        " IF  INKEY$ =\"Y\" THEN  RUN ",
        " IF A >= 1 AND B <> 2 OR C <= 3 THEN  GOTO 600",
        " IF  USR 19466 THEN ",
        " GOSUB 8000+10*R",
        " GOTO 100",
        " INPUT I$",
        " FOR I=1 TO 10 STEP -1",
        " NEXT I",
        " DIM A$(20,26)",
        " DIM Q(10)",
        " POKE 16418,0",
        " PLOT 3,4",
        " UNPLOT X,Y",
        " SAVE \"GAME\"",
        " LOAD \"\"",
        " RUN ",
        " RUN 100",
        " LIST 10",
        " RAND ",
        " CLEAR ",
        " REM ANYTHING AT ALL ( \"",
        " STOP ",
        " RETURN ",
        " CLS ",
        " PAUSE 4E4",
    };
    for (const char *text : lines)
        EXPECT_EQ("", check_codes(codes_of(text)).why) << text;
}

// What the editor turns away, and where its check stops, counted in codes.
TEST(EncodeCheck, TurnsAwayWhatTheEditorWould)
{
    const struct {
        const char *text;
        long at;
        const char *why;
    } cases[] = {
        {"\"A\"", 1, "the ZX81's editor wants a command keyword here"},
        {"HELLO", 1, "the ZX81's editor wants a command keyword here"},
        {" PRINT  PRINT \"X\"", 2, "a keyword where the ZX81's editor wants an expression"},
        {" GOTO  THEN 5", 2, "a keyword where the ZX81's editor wants an expression"},
        {" PRINT \"OPEN", 2, "a string that is not closed"},
        {" PRINT (1+2", 18, "a bracket that is not closed"},
        {" PRINT 1+2)", 17, "a ';' or a ',' between the items of a PRINT"},
        {" GOTO 1+2)", 17, "the ZX81's editor wants the end of the line here"},
        {" PRINT )", 2, "a ')' where the ZX81's editor wants an expression"},
        {" PRINT \"A\" \"B\"", 6, "a ';' or a ',' between the items of a PRINT"},
        {" GOTO ", 2, "the line ends where the ZX81's editor wants an expression"},
        {" LET =5", 2, "the ZX81's editor wants a variable's name here"},
        {" LET A5", 4, "an '=' here"},
        {" IF A GOTO 5", 3, "THEN here"},
        {" FOR I=1,10", 11, "TO here"},
        {" POKE 1", 9, "a ',' here"},
        {" RETURN 5", 2, "the ZX81's editor wants the end of the line here"},
        {" PRINT a", 2, "a character where the ZX81's editor wants an expression"},
        {" PRINT [A]", 2, "a character where the ZX81's editor wants an expression"},
    };
    for (const auto &c : cases) {
        Checked got = check_codes(codes_of(c.text));
        EXPECT_EQ(c.at, got.at) << c.text;
        EXPECT_EQ(c.why, got.why) << c.text;
    }
}

// Brackets nested past any the ZX81 could evaluate are turned away, not
// followed down the C stack.
TEST(EncodeCheck, DeepBracketsEnd)
{
    pb::Bytes codes = {245};
    codes.insert(codes.end(), 100000, 16);   // "("
    Checked got = check_codes(codes);
    EXPECT_EQ("brackets or functions nested too deep", got.why);
}

// Programs typed on a ZX81 whose ROM an add-on extends with commands of
// its own, which the plain ROM's editor would not take.
static bool extended(const std::string &name)
{
    return name.find("G007_Hi-Res_Graphics_Pack") != std::string::npos   // CLS 2, PLOT x,y,c
           || name.find("ZXpand_SD_Card") != std::string::npos;         // LET ...;
}

// Every line of the real programs that a ZX81 stored as typed (its listed
// text gives back its very codes) passes the check, as the editor let it in.
TEST(EncodeCheck, TakesEveryLineRealZX81sStored)
{
    const fs::path dir = ZANDRIFT_SOURCE_DIR "/../shared/zx81-files";
    ASSERT_TRUE(fs::is_directory(dir)) << "the shared ZX81 files are missing: " << dir;
    std::vector<fs::path> files = zt::p_files(dir);
    files.push_back(ZANDRIFT_SOURCE_DIR "/examples/demo.p");
    files.push_back(ZANDRIFT_SOURCE_DIR "/examples/tower.p");
    int typed = 0;
    for (const fs::path &f : files) {
        if (extended(f.filename().string()))
            continue;
        const std::string bytes = zt::read_file(f.string());
        zt::load(pb::Bytes(bytes.begin(), bytes.end()));
        struct dfile_cursor c;
        long a;
        dfile_first(&c);
        while ((a = dfile_next(&c)) != 0) {
            pb::Bytes body;
            for (long i = 0; i + 1 < peek16(a + 2); i++)
                body.push_back((uint8_t)peek8(a + LINE_HEAD + i));
            std::string text = zt::capture([a] { line_text(a, 0); }).out;
            std::vector<unsigned char> buf(ROOM);
            unsigned long count = 0;
            if (encode_line(text.data(), text.size(), buf.data(), ROOM, &count) != 0
                || pb::Bytes(buf.begin(), buf.begin() + (long)count) != body
                || text.find('\n') != std::string::npos)
                continue;   // not as typed: machine code, a poked line
            typed++;
            Checked got = check_codes(body);
            EXPECT_EQ("", got.why) << f.filename().string() << " line " << peek16be(a)
                                   << ": " << text << " (at code " << got.at << ")";
        }
    }
    EXPECT_GT(typed, 0);
}
