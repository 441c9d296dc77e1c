// ZX81 five-byte numbers read as floats.
#include <gtest/gtest.h>

#include <string>

#include "pbuilder.h"
#include "support.h"
#include "zx81/number.h"

namespace {

const char REFUSED[] = "Floating-point parser can't handle this\n";

// The image with `bytes` at `address`.
void load_at(unsigned address, const pb::Bytes &bytes)
{
    pb::Program p;
    for (size_t i = 0; i < bytes.size(); i++)
        p.poke(address + (unsigned)i, bytes[i]);
    zt::load(p.build());
}

std::string bytes_text(const pb::Bytes &b)
{
    std::string s;
    for (uint8_t c : b)
        s += std::to_string(c) + " ";
    return s;
}

} // namespace

TEST(Number, Values)
{
    struct { pb::Bytes bytes; float value; bool refused; } cases[] = {
        {{0, 0, 0, 0, 0}, 0.0f, false},
        {{128, 0, 0, 0, 0}, 0.5f, false},
        {{129, 0, 0, 0, 0}, 1.0f, false},
        {{129, 64, 0, 0, 0}, 1.5f, false},
        {{130, 64, 0, 0, 0}, 3.0f, false},
        {{132, 32, 0, 0, 0}, 10.0f, false},
        {{141, 6, 176, 0, 0}, 4310.0f, false},
        {{132, 160, 0, 0, 0}, 10.0f, false},      // -10: the sign is not applied
        {{129, 128, 0, 0, 0}, 1.0f, false},       // -1
        {{153, 0, 0, 0, 0}, 16777216.0f, false},
        {{152, 127, 255, 255, 0}, 16777215.0f, false},   // 24 bits, exact
        {{160, 0, 0, 0, 0}, 2147483648.0f, false},
        {{255, 0, 0, 0, 0}, 8.5070592e37f, false},   // 2^126
        {{255, 127, 255, 255, 255}, 1.7014118e38f, false},   // rounds to 2^127
        {{127, 0, 0, 0, 0}, -1.0f, true},         // 0.25
        {{1, 0, 0, 0, 0}, -1.0f, true},           // smallest exponent
        {{0, 0, 0, 0, 1}, -1.0f, true},           // exponent 0, not all zero
        {{0, 128, 0, 0, 0}, -1.0f, true},         // -0: the sign bit alone
        {{0, 1, 0, 0, 0}, -1.0f, true},
    };
    for (const auto &c : cases) {
        load_at(20000, c.bytes);
        float v = 0;
        zt::Output r = zt::capture([&] { v = peekf(20000); });
        EXPECT_EQ(c.value, v) << bytes_text(c.bytes);
        EXPECT_EQ(c.refused ? REFUSED : "", r.err) << bytes_text(c.bytes);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ("", r.out);
    }
}

// Whole numbers as the ZX81 stores them come back exactly.
TEST(Number, WholeNumbersExact)
{
    const double values[] = {1, 2, 7, 10, 99, 255, 256, 4100, 4310, 8000, 8999,
                             9999, 65535, 65536, 1000000, 16777215};
    for (double v : values) {
        load_at(20000, pb::num5(v));
        EXPECT_EQ((float)v, peekf(20000)) << v;
        load_at(20000, pb::num5(-v));
        EXPECT_EQ((float)v, peekf(20000)) << -v;
    }
}

TEST(Number, FractionRoundedToSinglePrecision)
{
    load_at(20000, pb::num5(49.9));
    EXPECT_EQ(49.9f, peekf(20000));
}

TEST(Number, EachRefusalWarnsAndTheRunGoesOn)
{
    pb::Program p;
    p.num_var('A', 0.25).num_var('B', 10);
    zt::load(p.build());
    unsigned a = p.vars_start() + 1;   // A's five bytes; B's follow its name byte
    float x = 0, y = 0, z = 0;
    zt::Output r = zt::capture([&] {
        x = peekf(a);
        y = peekf(a + 6);
        z = peekf(a);
    });
    EXPECT_EQ(-1.0f, x);
    EXPECT_EQ(10.0f, y);
    EXPECT_EQ(-1.0f, z);
    EXPECT_EQ(std::string(REFUSED) + REFUSED, r.err);
    EXPECT_EQ(0, r.status);
}

// A number whose last bytes would lie past 65535 reads them as zeros.
TEST(Number, AtTheTopOfTheImage)
{
    load_at(65534, {132, 32});
    EXPECT_EQ(10.0f, peekf(65534));
    zt::load({});
    EXPECT_EQ(0.0f, peekf(65535));
    EXPECT_EQ(0.0f, peekf(70000));
}
