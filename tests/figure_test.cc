// ZX81 numbers as the game's figures and as plain integers.
#include <gtest/gtest.h>

#include <climits>

#include "support.h"
#include "base/figure.h"
#include "base/output.h"

// Truncation toward zero, then the residue modulo 2^32, cut to the figure's
// width.  Every float below is exact.
TEST(Figure, FromNumbers)
{
    struct { float value; figure fig; } cases[] = {
        {0.0f, FIG(0)},
        {0.5f, FIG(0)},
        {0.99f, FIG(0)},
        {1.0f, FIG(1)},
        {10.9f, FIG(10)},
        {4310.0f, FIG(4310)},
        {16777216.0f, FIG(16777216UL)},
        {2147483648.0f, FIG(0x80000000UL)},
        {3000000000.0f, FIG(3000000000UL)},
        {4294967040.0f, FIG(0xFFFFFF00UL)},     // the largest float below 2^32
        {4294967296.0f, FIG(0)},                // 2^32
        {4294967808.0f, FIG(512)},              // 2^32 + 512
        {8589935616.0f, FIG(1024)},             // 2^33 + 1024
        {1099511627776.0f, FIG(0)},             // 2^40
        {1.7014118e38f, FIG(0)},                // 2^127
        {-0.5f, FIG(0)},                        // truncates to 0
        {-1.0f, FIG(0xFFFFFFFFUL)},             // a refused number
        {-1.9f, FIG(0xFFFFFFFFUL)},
        {-10.5f, FIG(4294967286UL)},
        {-2147483648.0f, FIG(0x80000000UL)},
        {-4294967296.0f, FIG(0)},
        {-4294967808.0f, FIG(4294966784UL)},    // -(2^32 + 512)
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.fig, to_figure(c.value)) << c.value;
}

TEST(Figure, RefusedNumberIsAllBitsSet)
{
    EXPECT_EQ(FIGURE_NONE, to_figure(-1.0f));
    EXPECT_EQ(-1, figure_signed(to_figure(-1.0f)));
}

TEST(Figure, ToInt)
{
    struct { float value; int n; } cases[] = {
        {0.0f, 0},
        {7.9f, 7},
        {-0.5f, 0},
        {-1.0f, -1},
        {-10.5f, -10},
        {2147483520.0f, 2147483520},            // the largest float below 2^31
        {2147483648.0f, INT_MIN},               // 2^31 reads as negative
        {3000000000.0f, -1294967296},
        {4294967296.0f, 0},
        {4294967808.0f, 512},
        {-2147483648.0f, INT_MIN},
        {-4294967040.0f, 256},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.n, to_int(c.value)) << c.value;
}

TEST(Figure, SignedReading)
{
    EXPECT_EQ(0, figure_signed(FIG(0)));
    EXPECT_EQ(12, figure_signed(FIG(12)));
    EXPECT_EQ(-1, figure_signed(FIGURE_NONE));
    EXPECT_EQ(-3, figure_signed(to_figure(-3.0f)));
    EXPECT_EQ(-10, figure_signed(to_figure(-10.5f)));
    if (sizeof(figure) == 4) {
        EXPECT_EQ(INT_MAX, figure_signed(FIG(0x7FFFFFFFUL)));
        EXPECT_EQ(INT_MIN, figure_signed(FIG(0x80000000UL)));
    }
}

// The carrying capacity line writes the signed reading with "%d".
TEST(Figure, PrintsSigned)
{
    zt::Output r = zt::capture([] {
        out_fmt("%d %d %d", figure_signed(to_figure(-1.0f)),
                figure_signed(to_figure(12.0f)), figure_signed(FIG(0)));
    });
    EXPECT_EQ("-1 12 0", r.out);
}
