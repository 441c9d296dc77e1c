// The memory image: loading a .P file and reading bytes and words by ZX81
// address.
#include <gtest/gtest.h>

#include <cstdio>

#include "pbuilder.h"
#include "support.h"
#include "zx81/snap.h"

namespace {

// Bytes 0, 1, 2 ... 250, 0, 1 ...: a file whose every byte says where it is.
pb::Bytes counting(size_t size)
{
    // The remainder 251 is deliberately not 256: bytes 256 apart differ, so a read that is off by
    // a whole 256-byte page shows up as a wrong value.
    pb::Bytes b(size);
    for (size_t i = 0; i < size; i++)
        b[i] = (uint8_t)(i % 251);
    return b;
}

} // namespace

TEST(Snap, EmptyFileGivesZeros)
{
    zt::load({});
    // 16357 is the lowest address of the image, and the loop runs through 65535, where the second
    // byte of a word already lies past the top.
    for (long a = 16357; a <= 65535; a++) {
        ASSERT_EQ(0, peek8(a)) << a;
        ASSERT_EQ(0, peek16(a)) << a;
        ASSERT_EQ(0, peek16be(a)) << a;
    }
}

TEST(Snap, FileStartsAtVersn)
{
    zt::load({0x12, 0x34, 0x56});
    EXPECT_EQ(0x12, peek8(16393));
    EXPECT_EQ(0x34, peek8(16394));
    EXPECT_EQ(0x56, peek8(16395));
    EXPECT_EQ(0, peek8(16396));   // past the end of a short file
    // The word read takes the low byte first: 0x12 + 256 * 0x34 = 0x3412. The be form takes the
    // high byte first.
    EXPECT_EQ(0x3412, peek16(16393));
    EXPECT_EQ(0x1234, peek16be(16393));
}

TEST(Snap, BelowVersnAlwaysZero)
{
    zt::load(pb::Bytes(1000, 0xFF));
    for (long a = 16357; a <= 16392; a++)
        ASSERT_EQ(0, peek8(a)) << a;
    EXPECT_EQ(0xFF, peek8(16393));
    EXPECT_EQ(0x00FF, peek16be(16392));   // byte by byte across the edge
    // The low byte comes from 16392, which the file never fills, and the high byte from 16393,
    // hence 0xFF00.
    EXPECT_EQ(0xFF00, peek16(16392));
}

TEST(Snap, SystemVariableAndLineNumber)
{
    pb::Program p;
    p.poke(16396, 125).poke(16397, 64).poke(16509, 16).poke(16510, 214);
    zt::load(p.build());
    // 125 + 256 * 64 = 16509, low byte first, while the line number stored there is high byte
    // first: 16 * 256 + 214 = 4310.
    EXPECT_EQ(16509, peek16(16396));
    EXPECT_EQ(4310, peek16be(16509));
}

TEST(Snap, LongFileFillsToTheTop)
{
    // 65535 - 16393 + 1 = 49143 bytes fit from the first loaded address to the top, so the last
    // 500 must be dropped.
    pb::Bytes b = counting(49143 + 500);
    zt::load(b);
    EXPECT_EQ(b[0], peek8(16393));
    EXPECT_EQ(b[49141], peek8(65534));
    EXPECT_EQ(b[49142], peek8(65535));
    EXPECT_EQ(b[49142], peek16(65535));         // the high byte lies outside
    EXPECT_EQ(b[49142] * 256, peek16be(65535));
    for (long a = 16393; a <= 65535; a++)
        ASSERT_EQ(b[(size_t)(a - 16393)], peek8(a)) << a;
}

TEST(Snap, LoadTakesNoMoreThanTheImageHolds)
{
    pb::Bytes b = counting(60000);
    FILE *f = tmpfile();
    ASSERT_NE(nullptr, f);
    fwrite(b.data(), 1, b.size(), f);
    rewind(f);
    // load_snap is called directly here, without zt::load, so that the byte count and the file
    // position can be checked.
    clear_snap();
    unsigned long loaded = 0;
    EXPECT_EQ(0, load_snap(f, &loaded));
    EXPECT_EQ(49143UL, loaded);
    // The surplus 60000 - 49143 = 10857 bytes are left unread in the stream.
    EXPECT_EQ(49143L, ftell(f));
    fclose(f);
    EXPECT_EQ(b[49142], peek8(65535));
}

TEST(Snap, ShortFileAfterLongOneLeavesRestZero)
{
    // Filling the whole image first makes any byte left over from the earlier load visible as
    // 0xAA.
    zt::load(pb::Bytes(49143, 0xAA));
    zt::load({1, 2});
    EXPECT_EQ(2, peek8(16394));
    for (long a = 16395; a <= 65535; a++)
        ASSERT_EQ(0, peek8(a)) << a;
}

TEST(Snap, OutsideTheImageReadsZero)
{
    zt::load(pb::Bytes(49143, 0x77));
    const long outside[] = {
        -1, 0, 16356,       // below the image
        65536, 65537,       // above it
        100000, -100000,
    };
    for (long a : outside) {
        EXPECT_EQ(0, peek8(a)) << a;
        EXPECT_EQ(0, peek16(a)) << a;
        EXPECT_EQ(0, peek16be(a)) << a;
    }
    // Only the byte at 65535 is inside. Its partner at 65536 reads as zero and does not wrap round
    // to address 0.
    EXPECT_EQ(0x0077, peek16(65535));
    EXPECT_EQ(0x7700, peek16be(65535));
}
