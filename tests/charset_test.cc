// The ZX81 character set: the streaming writer and the buffer decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pbuilder.h"
#include "support.h"
#include "zx81/charset.h"

namespace {

const char PLAIN[] =   // codes 0 to 63
    " abcdefghij\"\xC2\xA3$:?()><=+-*/;,.0123456789"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// What showchar writes for `codes`, starting with `inverse` at `start`;
// `end` gets the flag afterwards.
std::string show(const pb::Bytes &codes, int width, int start, int *end)
{
    zt::Output r = zt::capture([&] {
        inverse = start;
        for (uint8_t c : codes)
            showchar(c, width);
        *end = inverse;
    });
    EXPECT_EQ("", r.err);
    return r.out;
}

// What decode_string makes of `codes` placed at 20000.  The buffer is larger
// than DECODE_SIZE and filled with 'x', so an overrun shows.
std::string decode(const pb::Bytes &codes, size_t *overrun = nullptr)
{
    pb::Program p;
    for (size_t i = 0; i < codes.size(); i++)
        p.poke(20000 + (unsigned)i, codes[i]);
    zt::load(p.build());
    char buf[DECODE_SIZE + 100];
    memset(buf, 'x', sizeof buf);
    decode_string(20000, codes.size(), buf);
    if (overrun) {
        *overrun = 0;
        for (size_t i = strlen(buf) + 1; i < sizeof buf; i++)
            if (buf[i] != 'x')
                *overrun = i;
    }
    return buf;
}

std::string codes_text(const pb::Bytes &b)
{
    std::string s;
    for (uint8_t c : b)
        s += std::to_string(c) + " ";
    return s;
}

} // namespace

TEST(Showchar, Codes)
{
    struct { pb::Bytes codes; int width, start; std::string text; int end; } cases[] = {
        {{45, 166, 167, 0}, 6, 0, "H[AB] ", 0},
        {{245}, 6, 1, " PRINT ", 1},            // a token stays inside the run
        {{245, 0}, 6, 1, " PRINT ] ", 0},
        {{166, 245, 38}, 6, 0, "[A PRINT ]A", 0},
        {{166, 167}, 6, 0, "[AB", 1},           // left open
        {{0}, 6, 1, "] ", 0},
        {{128, 191}, 6, 0, "[ Z", 1},
        {{64}, 6, 0, " RND", 0},
        {{65}, 6, 0, " INKEY$", 0},
        {{66}, 6, 0, " PI", 0},
        {{66}, 6, 1, "] PI", 0},                // function codes close a run
        {{12}, 6, 0, "\xC2\xA3", 0},
        {{140}, 6, 0, "[\xC2\xA3", 1},
        {{67}, 6, 0, "_", 0},
        {{117}, 6, 0, "_", 0},
        {{119}, 6, 0, "_", 0},
        {{126}, 6, 0, "_", 0},
        {{127}, 6, 0, "_", 0},
        {{127}, 6, 1, "]_", 0},
        {{118}, 6, 0, "\n      ", 0},
        {{118}, 0, 0, "\n", 0},
        {{118}, 44, 0, "\n" + std::string(44, ' '), 0},
        {{118}, 6, 1, "]\n      ", 0},
        {{192}, 6, 0, " \"\" ", 0},
        {{193}, 6, 0, " AT ", 0},
        {{195}, 6, 0, " ? ", 0},
        {{255}, 6, 0, " COPY ", 0},
    };
    for (const auto &c : cases) {
        int end = -1;
        EXPECT_EQ(c.text, show(c.codes, c.width, c.start, &end))
            << codes_text(c.codes);
        EXPECT_EQ(c.end, end) << codes_text(c.codes);
    }
}

TEST(Showchar, EveryCharacter)
{
    pb::Bytes plain, inv;
    for (int c = 0; c < 64; c++) {
        plain.push_back((uint8_t)c);
        inv.push_back((uint8_t)(c + 128));
    }
    int end;
    EXPECT_EQ(PLAIN, show(plain, 6, 0, &end));
    EXPECT_EQ(std::string("[") + PLAIN, show(inv, 6, 0, &end));
}

TEST(Showchar, EveryKeyword)
{
    pb::Bytes tokens;
    for (int c = 192; c < 256; c++)
        tokens.push_back((uint8_t)c);
    int end;
    EXPECT_EQ(" \"\"  AT  TAB  ?  CODE  VAL  LEN  SIN "
              " COS  TAN  ASN  ACS  ATN  LN  EXP  INT "
              " SQR  SGN  ABS  PEEK  USR  STR$  CHR$  NOT "
              " **  OR  AND  <=  >=  <>  THEN  TO "
              " STEP  LPRINT  LLIST  STOP  SLOW  FAST  NEW  SCROLL "
              " CONT  DIM  REM  FOR  GOTO  GOSUB  INPUT  LOAD "
              " LIST  LET  PAUSE  NEXT  POKE  PRINT  PLOT  RUN "
              " SAVE  RAND  IF  CLS  UNPLOT  CLEAR  RETURN  COPY ",
              show(tokens, 6, 0, &end));
}

TEST(Showchar, CodesWithoutText)
{
    for (int c = 67; c < 128; c++) {
        if (c == 118)
            continue;
        int end;
        EXPECT_EQ("_", show({(uint8_t)c}, 6, 0, &end)) << c;
    }
}

TEST(DecodeString, Codes)
{
    struct { pb::Bytes codes; std::string text; } cases[] = {
        {{45, 42, 49, 49, 52}, "HELLO"},
        {{166, 167, 0, 168}, "[AB] [C"},         // the open run stays open
        {{128, 0, 128, 0}, "[ ] [ ] "},
        {{12}, "\xC2"},                          // the pound sign: one byte
        {{140}, "[\xC2"},
        {{118}, "Q"},                            // NEWLINE as the letter 64 below
        {{64, 65, 66, 67}, " abc"},
        {{127}, "Z"},
        {{193}, "[a"},                           // AT as inverse code 1
        {{245}, "[P"},                           // PRINT as inverse P
        {{166, 245, 38}, "[AP]A"},               // a token keeps the run open
        {{11, 38, 11}, "\"A\""},
        {{}, ""},
    };
    for (const auto &c : cases) {
        size_t overrun;
        EXPECT_EQ(c.text, decode(c.codes, &overrun)) << codes_text(c.codes);
        EXPECT_EQ(0u, overrun) << codes_text(c.codes);
    }
}

TEST(DecodeString, EveryCode)
{
    std::string plain = " abcdefghij\"\xC2$:?()><=+-*/;,.0123456789"
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    pb::Bytes codes;
    for (int c = 0; c < 256; c++)
        codes.push_back((uint8_t)c);
    EXPECT_EQ(plain + plain + "[" + plain + plain, decode(codes));
}

TEST(DecodeString, EachCallStartsOutsideARun)
{
    EXPECT_EQ("[A", decode({166}));
    EXPECT_EQ("A", decode({38}));
}

TEST(DecodeString, LeavesTheWritersFlagAlone)
{
    pb::Program p;
    p.poke(20000, 38).poke(20001, 166);
    zt::load(p.build());
    char buf[DECODE_SIZE];
    inverse = 1;
    decode_string(20000, 1, buf);
    EXPECT_EQ(std::string("A"), buf);
    EXPECT_EQ(1, inverse);
    inverse = 0;
    decode_string(20001, 1, buf);
    EXPECT_EQ(std::string("[A"), buf);
    EXPECT_EQ(0, inverse);
}

TEST(DecodeString, PastTheTopOfTheImage)
{
    pb::Program p;
    p.poke(65534, 45).poke(65535, 46);
    zt::load(p.build());
    char buf[DECODE_SIZE];
    decode_string(65534, 5, buf);
    EXPECT_EQ(std::string("HI   "), buf);   // outside reads as code 0
}

// The text keeps at most 511 bytes and the NUL, whatever the count.
TEST(DecodeString, BufferLimit)
{
    struct { pb::Bytes codes; std::string text; const char *why; } cases[] = {
        {pb::Bytes(511, 38), std::string(511, 'A'), "just fits"},
        {pb::Bytes(512, 38), std::string(511, 'A'), "one code too many"},
        {pb::Bytes(5000, 38), std::string(511, 'A'), "a damaged length"},
        {pb::cat({pb::Bytes(509, 38), pb::Bytes(10, 166)}),
         std::string(509, 'A') + "[A", "the bracket fits with its code"},
        {pb::cat({{166}, pb::Bytes(600, 167)}),
         "[A" + std::string(509, 'B'), "an open run to the end"},
    };
    for (const auto &c : cases) {
        size_t overrun;
        EXPECT_EQ(c.text, decode(c.codes, &overrun)) << c.why;
        EXPECT_EQ(0u, overrun) << c.why;
    }
}

// Every code opening or closing a run: two bytes each, never past the limit.
TEST(DecodeString, BufferLimitWithRuns)
{
    pb::Bytes codes;
    for (int i = 0; i < 400; i++)
        codes.push_back(i % 2 ? 38 : 166);
    size_t overrun;
    std::string text = decode(codes, &overrun);
    EXPECT_EQ(0u, overrun);
    ASSERT_LE(text.size(), 511u);
    ASSERT_GE(text.size(), 510u);
    std::string pairs;
    while (pairs.size() < 510)
        pairs += pairs.size() % 4 ? "]A" : "[A";
    EXPECT_EQ(pairs, text.substr(0, 510));
}
