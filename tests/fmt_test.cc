// The one formatter: its conversions as printf makes them, texts cut to
// their room, arguments shown as each sink shows them, and the digit writer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/fmt.h"
#include "base/output.h"

namespace {

// The format into a text of `size` bytes by the formatter, and by the C
// library's snprintf.
template <typename... Args>
std::pair<std::string, std::string> both(unsigned long size, const char *fmt, Args... args)
{
    char mine[256], theirs[256];
    text_fmt(mine, size, fmt, args...);
    snprintf(theirs, size, fmt, args...);
    return {mine, theirs};
}

#define EXPECT_AS_PRINTF(fmt, ...)                                  \
    do {                                                            \
        auto r = both(256, fmt, __VA_ARGS__);                       \
        EXPECT_EQ(r.second, r.first) << fmt;                        \
    } while (0)

// The format into a sink that shows its arguments as `show` says.
std::string shown(int show, const char *fmt, ...)
{
    char text[64];
    struct sink s = { text, 0, sizeof text, show };
    va_list ap;
    va_start(ap, fmt);
    sink_vfmt(&s, fmt, ap);
    va_end(ap);
    return text;
}

std::string digits(unsigned long v, unsigned base, int least)
{
    char buf[DIGITS_SIZE];
    char *end = buf + sizeof buf;
    return std::string(digits_of(v, base, least, end), end);
}

} // namespace

// Every conversion, flag and length the program's formats use, at the
// edges of its values.
TEST(Fmt, ConversionsAsPrintf)
{
    EXPECT_AS_PRINTF("%d %d %d %d", 0, -1, INT_MIN, INT_MAX);
    EXPECT_AS_PRINTF("%3d|%3d|%3d|%3d", 5, -5, 1234, -123);
    EXPECT_AS_PRINTF("%-5d|%-5d|%-2d|", 42, -42, 123);
    EXPECT_AS_PRINTF("%05d|%05d|%02d|%03d", 42, -42, -7, 1000);
    EXPECT_AS_PRINTF("%*d|%-*d|%0*d", 6, 12, 6, 12, 4, -3);
    EXPECT_AS_PRINTF("%ld %ld %ld", 0L, LONG_MIN, LONG_MAX);
    EXPECT_AS_PRINTF("%u %u %lu %lu", 0u, UINT_MAX, 0UL, ULONG_MAX);
    EXPECT_AS_PRINTF("%x %x %04x %04x %02x", 0u, 0xdeadbeefu, 0x4a0bu, 0x12345u, 5u);
    EXPECT_AS_PRINTF("%X %02X %04lX %lx %08lx", 0xbeefu, 0xau, 0xd83dUL, ULONG_MAX, 0x1fUL);
    EXPECT_AS_PRINTF("%-6x|%6X|%-04x|", 0xabu, 0xabu, 0xabu);
    EXPECT_AS_PRINTF("%c%c|%3c|%-3c|", 'A', '"', 'B', 'C');
    EXPECT_AS_PRINTF("%s|%10s|%-10s|%s", "HELLO", "HELLO", "HELLO", "");
    EXPECT_AS_PRINTF("%.3s|%.0s|%.9s|%-4.4s|%-4.4s", "NORTH", "NORTH", "NORTH", "GO", "NORTH");
    EXPECT_AS_PRINTF("%-*.*s|%*.*s|", 10, 3, "ABCDEF", 6, 2, "ABCDEF");
    EXPECT_AS_PRINTF("100%% of %s: %lu.%lu ms", "it", 12UL, 5UL);
    EXPECT_AS_PRINTF("\n%04x: Word %3d: %-4.4s\n", 0x4100u, 7, "GO");
}

// A text keeps what fits of its room, NUL-ended, as snprintf does, at
// every size; text_add appends within the same room.
TEST(Fmt, CutToFit)
{
    const char *fmt = "%s: line %ld, column %d: %04x %c";
    std::string whole = both(256, fmt, "name.json", 123456L, -7, 0xbeefu, 'Q').second;
    for (unsigned long size = 1; size <= whole.size() + 2; size++) {
        auto r = both(size, fmt, "name.json", 123456L, -7, 0xbeefu, 'Q');
        EXPECT_EQ(r.second, r.first) << size;
    }

    char text[12];
    text_fmt(text, sizeof text, "%s", "line ");
    text_add(text, sizeof text, "%d, ", 12);
    EXPECT_EQ("line 12, ", std::string(text));
    text_add(text, sizeof text, "column %d", 345);
    EXPECT_EQ("line 12, co", std::string(text));
    text_add(text, sizeof text, "more");   // full: nothing changes
    EXPECT_EQ("line 12, co", std::string(text));
    text_fmt(text, sizeof text, "%d", 9);   // anew
    EXPECT_EQ("9", std::string(text));
}

// How each sink writes the argument of %s and %c, never the format's own
// text; widths count the argument's characters.
TEST(Fmt, ArgumentsShown)
{
    struct { int show; std::string out; } cases[] = {
        {SHOW_PLAIN, "a\nb\x1b\xC2|\t|\n"},
        {SHOW_ESCAPED, "a\\nb\\x1b\xC2|\\t|\n"},
        {SHOW_DECODED, "a\nb\x1b\xC2\xA3|\t|\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, shown(c.show, "%s|%c|\n", "a\nb\x1b\xC2", '\t')) << c.show;

    EXPECT_EQ("  \\x7f|\\r  \\x00|", shown(SHOW_ESCAPED, "%3c|%-3s\\x%02x|", 127, "\r", 0));
    EXPECT_EQ("\xC2\xA3" "5   |  \xC2\xA3|", shown(SHOW_DECODED, "%-5s|%3c|", "\xC2" "5", '\xC2'));
}

TEST(Fmt, Digits)
{
    struct { unsigned long v; unsigned base; int least; std::string out; } cases[] = {
        {0, 10, 1, "0"},
        {0, 16, 0, "0"},        // one digit at least
        {0, 10, -3, "0"},
        {7, 10, 3, "007"},
        {1234, 10, 2, "1234"},  // the digits the number needs
        {65535, 10, 1, "65535"},
        {65535, 16, 1, "ffff"},
        {0x4a0b, 16, 4, "4a0b"},
        {0xab, 16, 6, "0000ab"},
        {4294967295UL, 10, 1, "4294967295"},
        {ULONG_MAX, 10, 1, std::to_string(ULONG_MAX)},
        {ULONG_MAX, 16, 1, std::string(2 * sizeof(unsigned long), 'f')},
        {5, 10, 99, std::string(DIGITS_SIZE - 2, '0') + "5"},   // 0s as far as the room goes
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, digits(c.v, c.base, c.least)) << c.v << " " << c.base << " " << c.least;
}
