// Texts back to ZX81 codes: array rows, BASIC lines and the five bytes of
// numeric literals, against what real ZX81s stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"
#include "zx81/basic.h"
#include "zx81/charset.h"
#include "zx81/encode.h"
#include "zx81/literal.h"
#include "zx81/vars.h"

using pb::Bytes;
using pb::cat;
using pb::num5;
using pb::zx;

namespace {

namespace fs = std::filesystem;

const unsigned long ROOM = 65536;   // more than any line or row holds
const uint8_t QUOTE_CODE = 11;
const uint8_t SPACE_CODE = 0;
const uint8_t RND_CODE = 64;        // then INKEY$ and PI

// The token of `word`, from the keyword table the listing writes.
uint8_t tok(const char *word)
{
    for (int i = 0; i < 64; i++)
        if (strcmp(keyword[i], word) == 0)
            return (uint8_t)(FIRST_TOKEN + i);
    ADD_FAILURE() << "no keyword " << word;
    return 0;
}

// A literal's codes with its marker and five bytes.
Bytes marked(const std::string &digits, const Bytes &five)
{
    return cat({zx(digits), {NUMBER_MARK}, five});
}

Bytes marked(const std::string &digits, double whole)
{
    return marked(digits, num5(whole));
}

struct Encoded {
    long result;
    Bytes codes;
};

Encoded line(const std::string &text)
{
    std::vector<unsigned char> buf(ROOM);
    unsigned long count = 0;
    long r = encode_line(text.data(), text.size(), buf.data(), ROOM, &count);
    buf.resize(r == 0 ? count : 0);
    return {r, Bytes(buf.begin(), buf.end())};
}

Encoded row(const std::string &text)
{
    std::vector<unsigned char> buf(ROOM);
    unsigned long count = 0;
    long r = encode_row(text.data(), text.size(), buf.data(), ROOM, &count);
    buf.resize(r == 0 ? count : 0);
    return {r, Bytes(buf.begin(), buf.end())};
}

Bytes five_of(const std::string &text)
{
    unsigned char five[5];
    literal_number(text.data(), text.size(), five);
    return Bytes(five, five + 5);
}

std::string hex(const Bytes &b)
{
    std::string s;
    char h[4];
    for (uint8_t c : b) {
        snprintf(h, sizeof h, "%02X ", c);
        s += h;
    }
    return s;
}

// The text line_text writes for a line of body `body`.
std::string listed(const Bytes &body)
{
    pb::Program p;
    p.line(10, body);
    zt::load(p.build());
    return zt::capture([] { line_text(PROG_START, 0); }).out;
}

Bytes read_file(const fs::path &path)
{
    const std::string bytes = zt::read_file(path.string());
    return Bytes(bytes.begin(), bytes.end());
}

// A line of a real program: its number, its codes without the NEWLINE and
// the text line_text writes for it.
struct Line {
    unsigned number;
    Bytes body;
    std::string text;
};

// The whole lines of the program loaded, before the display file.
std::vector<Line> program_lines()
{
    std::vector<Line> lines;
    struct dfile_cursor c;
    long a;
    dfile_first(&c);
    while ((a = dfile_next(&c)) != 0) {
        Line l;
        l.number = (unsigned)peek16be(a);
        for (long i = 0; i + 1 < peek16(a + 2); i++)
            l.body.push_back((uint8_t)peek8(a + LINE_HEAD + i));
        l.text = zt::capture([a] { line_text(a, 0); }).out;
        lines.push_back(l);
    }
    return lines;
}

// ---- Why a text cannot give a line's codes back ----

// One code of a line as line_text writes it: where its text begins, and
// whether the text opens or closes a run of inverse video first.
struct Piece {
    size_t at;
    bool bracket;
};

// The text of `body` as line_text writes it, built from the tables of the
// character set, each number's marker and five bytes left out; `pieces`
// gets one Piece for each code written.
std::string written(const Bytes &body, std::vector<Piece> *pieces)
{
    std::string t;
    bool run = false;
    for (size_t i = 0; i < body.size(); i++) {
        int c = body[i];
        if (c == NUMBER_MARK) {
            i += 5;
            continue;
        }
        Piece p = {t.size(), false};
        bool opens = c >= 128 && c < FIRST_TOKEN && !run;
        bool closes = c < 128 && run;
        if (opens || closes) {
            t += opens ? '[' : ']';
            run = opens;
            p.bracket = true;
        }
        if ((c & 127) < 64 || c <= 66)
            t += zx81font[c & 127];
        else if (c >= FIRST_TOKEN)
            t += std::string(" ") + keyword[c - FIRST_TOKEN] + " ";
        else
            t += c == NEWLINE ? "\n" : "_";
        pieces->push_back(p);
    }
    return t;
}

enum Context { CODE, STRING, REM };

// Whether the text at `at`, where a space character stands, reads as a
// keyword in `context`: " "" " inside a string; elsewhere " KEYWORD " (192
// only after REM) or, for a plain space, " RND", " INKEY$" or " PI".
bool reads_keyword(const std::string &t, size_t at, Context context, bool plain)
{
    if (context == STRING)
        return t.compare(at, 4, " \"\" ") == 0;
    for (int k = context == REM ? 0 : 1; k < 64; k++) {
        std::string word = std::string(" ") + keyword[k] + " ";
        if (t.compare(at, word.size(), word) == 0)
            return true;
    }
    for (int f = RND_CODE; plain && f < RND_CODE + 3; f++)
        if (t.compare(at, strlen(zx81font[f]), zx81font[f]) == 0)
            return true;
    return false;
}

// Why the text line_text writes for a line of codes `body` cannot give
// those codes back, or "" when it can.  The contexts are the ROM's: a
// string literal from quote to quote, the rest of the line after a REM at a
// statement's start (or after THEN) or after a NEWLINE code.
std::string unlisted(const Bytes &body)
{
    std::vector<Piece> pieces;
    std::string t = written(body, &pieces);
    Context context = CODE;
    bool statement = true;
    size_t k = 0;

    if (t.find('_') != std::string::npos)
        return "a code with no character, written \"_\"";
    for (size_t i = 0; i < body.size(); i++) {
        int c = body[i];
        if (c == NUMBER_MARK && context != CODE)
            return "a number marker in a REM or a string, written as nothing";
        if (c == NUMBER_MARK) {
            i += 5;
            continue;
        }
        const Piece &p = pieces[k++];
        if ((c & 127) == SPACE_CODE && !p.bracket
            && reads_keyword(t, p.at, context, c == SPACE_CODE))
            return "characters that read as a keyword";
        if (c == NEWLINE) {
            context = REM;
        } else if (context == STRING) {
            if (c == QUOTE_CODE)
                context = CODE;
            else if ((c >= RND_CODE && c < RND_CODE + 3) || c > FIRST_TOKEN)
                return "a keyword or function inside a string";
        } else if (context == CODE) {
            if (c == QUOTE_CODE)
                context = STRING;
            else if (statement && c == tok("REM"))
                context = REM;
            if (c != SPACE_CODE)
                statement = c == tok("THEN");
        }
    }
    return "";
}

// Lines of the real programs whose numbers' five bytes are not what the
// ROM's editor makes of their digits: they were put there otherwise.
const struct {
    const char *file;   // a piece of the file's name
    unsigned line;
    const char *why;
} kNotTyped[] = {
    {"tForth", 1, "RAND USR 0 with 40420 behind the 0"},
    {"G007_Manual_Example_5", 60, "0.5 as 80 00 00 00 00"},
};

const char *not_typed(const std::string &file, unsigned number)
{
    for (const auto &n : kNotTyped)
        if (file.find(n.file) != std::string::npos && number == n.line)
            return n.why;
    return nullptr;
}

// Whether `a` and `b` differ only in the five bytes after number markers.
bool same_but_numbers(const Bytes &a, const Bytes &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] != b[i])
            return false;
        if (a[i] == NUMBER_MARK)
            i += 5;
    }
    return true;
}

// ---- Literals ----

struct Stored {
    const char *text;
    uint8_t five[5];
};

// Literals and the five bytes ZX81 editors stored after them, in the
// programs of ../shared (tools/literals.py lists them).
const Stored kStored[] = {
    // zx81-files: programs typed on ZX81s.  5 times the ROM's 1/10, a half
    // less 2^-33: the ROM does not round its 1/10 up.
    {".5", {0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},       // js_3dm-fast line 5070
    {"0.5", {0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},      // tests_ClckFreq line 410
    {".9", {0x80, 0x66, 0x66, 0x66, 0x66}},       // js_3dm-fast line 130
    {"0.099", {0x7D, 0x4A, 0xC0, 0x83, 0x12}},    // G007 Example_1 line 20
    {"1.5", {0x81, 0x40, 0x00, 0x00, 0x00}},      // testdebugvariables line 1
    {"2.5", {0x82, 0x20, 0x00, 0x00, 0x00}},      // G007 Example_5 line 100
    {"8.5", {0x84, 0x08, 0x00, 0x00, 0x00}},      // QS Example_3 line 1920
    {"4E4", {0x90, 0x1C, 0x40, 0x00, 0x00}},      // QS Example_1 line 160
    {"16514", {0x8F, 0x01, 0x04, 0x00, 0x00}},    // breakoutToniBaker line 20
    {"32767", {0x8F, 0x7F, 0xFE, 0x00, 0x00}},    // QS Sound Example_1 line 10
    // zx81-print: programs saved by the ROM.
    {"99999999.5", {0x9B, 0x3E, 0xBC, 0x1F, 0xF0}},   // prog00 line 50
    {"12.5", {0x84, 0x48, 0x00, 0x00, 0x00}},         // prog01 line 200
    {"1.7", {0x81, 0x59, 0x99, 0x99, 0x9A}},          // prog01 line 160
    {"3.14159265", {0x82, 0x49, 0x0F, 0xDA, 0x9E}},   // prog01 line 130
    {"9.9999999", {0x84, 0x1F, 0xFF, 0xFF, 0xE5}},    // prog01 line 170
    {"0.999999995", {0x80, 0x7F, 0xFF, 0xFF, 0xEB}},  // prog01 line 10
    {"0.01", {0x7A, 0x23, 0xD7, 0x0A, 0x3D}},         // prog01 line 50
    {"0.09999999", {0x7D, 0x4C, 0xCC, 0xCB, 0x75}},   // prog01 line 60
    {"123456789", {0x9B, 0x6B, 0x79, 0xA2, 0xA0}},    // prog00 line 30
    {"4294967296", {0xA1, 0x00, 0x00, 0x00, 0x00}},   // prog01 line 120
    {"10000000000", {0xA2, 0x15, 0x02, 0xF9, 0x00}},  // prog00 line 90
};

// The literals of zx81-print whose bytes are the nearest values, which the
// ROM's editor does not make: its 1/10 is 7D 4C CC CC CC (as it left
// LET A=1/3 at 7F 2A AA AA AA), where these files hold 7D 4C CC CC CD for
// 0.1.  Those lines were typed in by other means.
const char *const kNearest[] = {
    "0.0001", "0.00001", "0.5", "0.000123456789", "123.456789",
    "1234567.891", "0.1", "0.000000001", "0.1234",
};

bool nearest_valued(const std::string &text)
{
    for (const char *n : kNearest)
        if (text == n)
            return true;
    return false;
}

// The literals of a line as the ROM's check marks them, with the five
// bytes behind each: (text, five bytes).
std::vector<std::pair<std::string, Bytes>> marked_literals(const Bytes &body)
{
    std::vector<std::pair<std::string, Bytes>> found;
    std::string digits;
    bool name = false, quote = false;
    for (size_t i = 0; i < body.size() && body[0] != tok("REM"); i++) {
        int c = body[i];
        bool letter = c >= 38 && c < 64, digit = c >= 28 && c < 38;
        if (c == NUMBER_MARK && !quote) {
            found.push_back({digits, Bytes(&body[i + 1], &body[i + 6])});
            digits.clear();
            i += 5;
        } else if (!digits.empty() || (!quote && !name && (digit || c == 27))) {
            digits += zx81char[c & 63];   // up to the marker
        } else {
            quote = quote != (c == QUOTE_CODE);
            name = !quote && (letter || (name && digit));
        }
    }
    return found;
}

} // namespace

// ---- Literals ----

TEST(Encode, LiteralsAsEditorsStoredThem)
{
    for (const Stored &s : kStored)
        EXPECT_EQ(hex(Bytes(s.five, s.five + 5)), hex(five_of(s.text))) << s.text;
}

// Below 2^32 each whole number is exact, as ten times the digits before plus
// the next never needs more than 32 bits.
TEST(Encode, WholeNumbersExact)
{
    for (double v : {0.0, 1.0, 7.0, 9.0, 10.0, 100.0, 255.0, 256.0, 9999.0,
                     16514.0, 65535.0, 65536.0, 99999999.0, 123456789.0,
                     2147483647.0, 4294967295.0}) {
        char digits[16];
        snprintf(digits, sizeof digits, "%.0f", v);
        EXPECT_EQ(hex(num5(v)), hex(five_of(digits))) << digits;
    }
}

// What the editor's arithmetic does with the forms of a literal.
TEST(Encode, LiteralForms)
{
    const struct {
        const char *text;
        Bytes five;
    } forms[] = {
        {"5E-1", {0x80, 0x00, 0x00, 0x00, 0x00}},   // 5 / 10 is exact: not as .5
        {"0.1", {0x7D, 0x4C, 0xCC, 0xCC, 0xCC}},    // 1 / 10, not rounded up
        {"1E5", num5(100000)},
        {"1E+5", num5(100000)},
        {"2.5E1", num5(25)},
        {"00.50", five_of(".5")},                   // leading and trailing 0s
        {"1 000", num5(1000)},                      // spaces skipped
        {"12A", num5(12)},                          // reading stops at the A
        {"7E", num5(7)},                            // E without digits: 10^0
        {"1E39", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF}},   // report 6: the largest
        {"2E-39", {0x01, 0x00, 0x00, 0x00, 0x00}},  // E would be 0: the smallest
        {"1E-39", {0x00, 0x00, 0x00, 0x00, 0x00}},  // below it: 0
    };
    for (const auto &f : forms)
        EXPECT_EQ(hex(f.five), hex(five_of(f.text))) << f.text;
}

// Every literal of the programs saved by the ROM, with the five bytes the
// file holds; the nearest-valued ones are shown to be just that.
TEST(Encode, LiteralsOfSavedPrograms)
{
    const fs::path dir = zt::shared_folder("zx81-print");
    ASSERT_TRUE(fs::is_directory(dir)) << zt::shared_missing(dir);
    int checked = 0;
    for (const fs::path &f : zt::p_files(dir)) {
        zt::load(read_file(f));
        for (const Line &l : program_lines()) {
            for (const auto &lit : marked_literals(l.body)) {
                SCOPED_TRACE(f.filename().string() + " line "
                             + std::to_string(l.number) + ": " + lit.first);
                if (nearest_valued(lit.first))
                    EXPECT_EQ(hex(num5(std::stod(lit.first))), hex(lit.second));
                else
                    EXPECT_EQ(hex(lit.second), hex(five_of(lit.first)));
                checked++;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// ---- Rows ----

TEST(Encode, Rows)
{
    const struct {
        const char *text;
        Bytes codes;
    } rows[] = {
        {"HELLO", {45, 42, 49, 49, 52}},
        {"[AB] [C", {166, 167, 0, 168}},   // a run open at the end stays open
        {"\xC2\xA3" "5", {12, 33}},
        {"abcdefghij", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},   // the graphics
        {" \"$:?()><=+-*/;,.", {0, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                23, 24, 25, 26, 27}},
        {"[\xC2\xA3]", {140}},
        {"[GAME OVER]", zx("[GAME OVER]")},   // a "]" at the end
        {"A[]B", {38, 39}},                   // an empty run
        {"", {}},
    };
    for (const auto &r : rows) {
        Encoded e = row(r.text);
        EXPECT_EQ(0, e.result) << r.text;
        EXPECT_EQ(hex(r.codes), hex(e.codes)) << r.text;
    }
}

// The offset + 1 of the first character the ZX81 lacks.
TEST(Encode, RowFaults)
{
    const struct {
        const char *text;
        long at;
    } faults[] = {
        {"k", 1},                 // a lower-case letter past the graphics
        {"AB_", 3},
        {"HI!", 3},
        {"#", 1},
        {"A\nB", 2},              // a row has no NEWLINE
        {"A\tB", 2},
        {"\xC2", 1},              // half a pound sign
        {"\xC2" "A", 1},
        {"\xFF", 1},
        {"A]", 2},                // no run to close
        {"[A[B]", 3},             // a run inside a run
        {"PRINT\xC2\xA3!", 8},    // the offset counts bytes
    };
    for (const auto &f : faults)
        EXPECT_EQ(f.at, row(f.text).result) << f.text;
}

// Rows of the real programs' string variables and character arrays whose
// codes decode_string writes one to one (no token or code from 64 to 127,
// which it writes as other characters) come back from its text.
TEST(Encode, RowsOfRealPrograms)
{
    const fs::path dir = zt::shared_folder("zx81-files");
    ASSERT_TRUE(fs::is_directory(dir)) << zt::shared_missing(dir);
    int checked = 0;
    for (const fs::path &f : zt::p_files(dir)) {
        zt::load(read_file(f));
        struct var_cursor c;
        struct var_entry e;
        vars_first(&c);
        while (vars_next(&c, &e)) {
            long data = e.address + 3, width = peek16(e.address + 1);
            if (e.kind == KIND_CHAR_ARRAY) {
                int dims = peek8(e.address + 3);
                data = e.address + 4 + 2 * dims;
                width = dims ? peek16(data - 2) : 0;
            } else if (e.kind != KIND_STRING) {
                continue;
            }
            for (long r = data; width > 0 && r + width <= e.next; r += width) {
                Bytes codes;
                for (long i = 0; i < width; i++)
                    codes.push_back((uint8_t)peek8(r + i));
                if (width > 255 || std::any_of(codes.begin(), codes.end(),
                                               [](uint8_t b) { return b & 64; }))
                    continue;
                char decoded[DECODE_SIZE];
                decode_string((address32)r, (unsigned long)width, decoded);
                std::string text;
                for (const char *p = decoded; *p; p++)
                    text += *p == POUND_BYTE ? POUND_UTF8 : std::string(1, *p);
                EXPECT_EQ(hex(codes), hex(row(text).codes))
                    << f.filename() << ": " << text;
                checked++;
            }
        }
    }
    std::cout << checked << " rows of string variables and arrays\n";
    EXPECT_GT(checked, 0);
}

// ---- Lines ----

TEST(Encode, Lines)
{
    const Bytes half = five_of(".5");
    const struct {
        const char *text;
        Bytes codes;
    } lines[] = {
        {" GOTO 100", cat({{tok("GOTO")}, marked("100", 100)})},
        {" PRINT  AT 21,0;\"HI\"",   // two tokens between two spaces
         cat({{tok("PRINT"), tok("AT")}, marked("21", 21), zx(","),
              marked("0", 0), zx(";\"HI\"")})},
        {" LET A1=5",   // A1 is a name
         cat({{tok("LET")}, zx("A1="), marked("5", 5)})},
        {" LET A 1=5",   // so is A 1
         cat({{tok("LET")}, zx("A 1="), marked("5", 5)})},
        {" PRINT 1 2;",   // the ROM skips the space inside a number
         cat({{tok("PRINT")}, marked("1 2", 12), zx(";")})},
        {" PRINT 1 ;",    // and puts the marker after the spaces behind it
         cat({{tok("PRINT")}, marked("1 ", 1), zx(";")})},
        {" PRINT .5", cat({{tok("PRINT")}, marked(".5", half)})},
        {" PRINT 1.5.5",
         cat({{tok("PRINT")}, marked("1.5", 1.5), marked(".5", half)})},
        {" PAUSE 4E4", cat({{tok("PAUSE")}, marked("4E4", 40000)})},
        {" PRINT 2E-1+1E", cat({{tok("PRINT")}, marked("2E-1", five_of("2E-1")),
                                zx("+"), marked("1E", 1)})},
        {" IF A=1 THEN  GOTO 2",
         cat({{tok("IF")}, zx("A="), marked("1", 1), {tok("THEN"), tok("GOTO")},
              marked("2", 2)})},
        {" IF A THEN  REM 5",   // a REM after THEN: no marker
         cat({{tok("IF")}, zx("A"), {tok("THEN"), tok("REM")}, zx("5")})},
        {" REM 10 PRINT  \"\" ",   // a REM: no marker, tokens as written
         cat({{tok("REM")}, zx("10"), {tok("PRINT"), tok("\"\"")}})},
        {" REM IS IT ? NO",   // "?" is the character, never the unused token
         cat({{tok("REM")}, zx("IS IT ? NO")})},
        {" PRINT \"10 AND 20\"",   // a string: characters
         cat({{tok("PRINT")}, zx("\"10 AND 20\"")})},
        {" PRINT \" \"\" \"",   // but a quote image
         {tok("PRINT"), QUOTE_CODE, tok("\"\""), QUOTE_CODE}},
        {" PRINT \"\"",   // an empty string
         {tok("PRINT"), QUOTE_CODE, QUOTE_CODE}},
        {" PRINT  RND;PI;  PI",   // " PI" is PI; PI alone two letters
         cat({{tok("PRINT"), RND_CODE}, zx(";PI; "), {(uint8_t)(RND_CODE + 2)}})},
        {" LET A$= INKEY$", cat({{tok("LET")}, zx("A$="), {(uint8_t)(RND_CODE + 1)}})},
        {"A  AND B", cat({zx("A "), {tok("AND")}, zx("B")})},
        {"A AND  B", cat({zx("A"), {tok("AND")}, zx(" B")})},
        {" PRINT \"[GAME OVER]\"", cat({{tok("PRINT")}, zx("\"[GAME OVER]\"")})},
        {" PRINT [A PRINT ]B",   // a token inside a run
         cat({{tok("PRINT")}, zx("[A]"), {tok("PRINT")}, zx("B")})},
        {" PRINT [ AT ]X",   // none straight after a bracket
         cat({{tok("PRINT")}, zx("[ AT ]X")})},
        {" PRINT \"[\"]\"", cat({{tok("PRINT")}, zx("\"[\"]\"")})},   // 139
        {" PRINT 1\n2",   // after a NEWLINE code: no marker
         cat({{tok("PRINT")}, marked("1", 1), {NEWLINE}, zx("2")})},
        {" LET A$=\"\xC2\xA3" "5\"", cat({{tok("LET")}, zx("A$=\"\xC2\xA3" "5\"")})},
        {" PLOT a", {tok("PLOT"), 1}},
        {"", {}},
    };
    for (const auto &l : lines) {
        Encoded e = line(l.text);
        EXPECT_EQ(0, e.result) << l.text;
        EXPECT_EQ(hex(l.codes), hex(e.codes)) << l.text;
        EXPECT_EQ(l.text, listed(e.codes));
    }
}

// A line written by hand may leave out the space before its first keyword
// and the one after its last; in a REM or a string such words stay letters.
TEST(Encode, KeywordsWithoutTheirOuterSpaces)
{
    const struct {
        const char *text, *as;
    } lines[] = {
        {"GOTO 10", " GOTO 10"},
        {"PRINT \"HI\"", " PRINT \"HI\""},
        {" RETURN", " RETURN "},
        {"IF A THEN  GOTO 2", " IF A THEN  GOTO 2"},
    };
    for (const auto &l : lines) {
        Encoded e = line(l.text), as = line(l.as);
        EXPECT_EQ(0, e.result) << l.text;
        EXPECT_EQ(hex(as.codes), hex(e.codes)) << l.text;
    }
    EXPECT_EQ(hex(cat({{tok("REM")}, zx("BLACK CLEAR")})), hex(line(" REM BLACK CLEAR").codes));
    EXPECT_EQ(hex(cat({{tok("PRINT")}, zx("\"GO TO\"")})), hex(line(" PRINT \"GO TO\"").codes));
    EXPECT_EQ(hex(zx("XGOTO 1")), hex(line("XGOTO 1").codes).substr(0, 3 * 7));
}

TEST(Encode, LineFaults)
{
    const struct {
        const char *text;
        long at;
    } faults[] = {
        {" PRINT \"hello\"", 11},    // h and e are graphics, l is not
        {" PRINT \"A_B\"", 10},
        {" LET A=B!", 9},
        {" PRINT \"[A\nB]\"", 11},   // no NEWLINE in inverse video
        {" PRINT ]", 8},
        {" PRINT [[A", 9},
        {" LET A=1E39", 8},          // a number too large: its first digit
        {" LET A=2+1E40", 10},
        {" REM \xC2", 6},
        {"\t", 1},
    };
    for (const auto &f : faults)
        EXPECT_EQ(f.at, line(f.text).result) << f.text;
}

// The room is checked, and a text that fails writes nothing.
TEST(Encode, RoomAndNothingWritten)
{
    const std::string text = " GOTO 10";   // 1 + 2 + 6 codes
    unsigned char buf[16];
    unsigned long count = 99;

    memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(ENCODE_NO_ROOM, encode_line(text.data(), text.size(), buf, 8, &count));
    EXPECT_EQ(0, encode_line(text.data(), text.size(), buf, 9, &count));
    EXPECT_EQ(9u, count);
    EXPECT_EQ(0xEE, buf[9]);

    memset(buf, 0xEE, sizeof buf);
    count = 99;
    EXPECT_EQ(ENCODE_NO_ROOM, encode_row("HELLO", 5, buf, 4, &count));
    EXPECT_EQ(3, encode_row("HE_LO", 5, buf, 16, &count));
    EXPECT_EQ(ENCODE_NO_ROOM, encode_line(" PRINT 1", 8, buf, 7, &count));
    for (unsigned char b : buf)
        EXPECT_EQ(0xEE, b);
    EXPECT_EQ(99u, count);
}

// Every line of every real program: the text line_text writes for it gives
// back exactly its codes, five bytes and all, unless the listing cannot tell
// them (`unlisted` says why, from the codes alone).  A text with "_" fails
// there; every other text gives codes that line_text writes as that text.
TEST(Encode, LinesOfRealPrograms)
{
    const fs::path dir = zt::shared_folder("zx81-files");
    ASSERT_TRUE(fs::is_directory(dir)) << zt::shared_missing(dir);
    std::map<std::string, int> kinds;
    int total = 0;
    for (const fs::path &f : zt::p_files(dir)) {
        const std::string name = f.filename().string();
        zt::load(read_file(f));
        std::vector<Line> lines = program_lines();
        for (const Line &l : lines) {
            SCOPED_TRACE(name + " line " + std::to_string(l.number) + ": " + l.text);
            std::vector<Piece> pieces;
            ASSERT_EQ(l.text, written(l.body, &pieces));
            Encoded e = line(l.text);
            const char *typed = not_typed(name, l.number);
            std::string why = typed ? typed : unlisted(l.body);
            total++;
            kinds[why.empty() ? "the same codes" : why]++;
            if (why.empty()) {
                EXPECT_EQ(0, e.result);
                EXPECT_EQ(hex(l.body), hex(e.codes));
            } else if (typed) {
                EXPECT_EQ(0, e.result);
                EXPECT_TRUE(same_but_numbers(l.body, e.codes)) << hex(e.codes);
                EXPECT_NE(hex(l.body), hex(e.codes));
            } else if (l.text.find('_') != std::string::npos) {
                EXPECT_EQ((long)l.text.find('_') + 1, e.result);
            } else {
                EXPECT_EQ(0, e.result);
                EXPECT_NE(hex(l.body), hex(e.codes));
                EXPECT_EQ(l.text, listed(e.codes));   // the same text, read another way
            }
        }
    }
    std::cout << total << " lines:\n";
    for (const auto &k : kinds)
        std::cout << "  " << k.second << " " << k.first << "\n";
    EXPECT_GT(kinds["the same codes"], 0);
}
