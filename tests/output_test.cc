// The listing's buffered output: its printf formats, the pound sign, and
// write errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "support.h"
#include "base/fail.h"
#include "base/output.h"

namespace {

std::string spaces(int n)
{
    return std::string((size_t)n, ' ');
}

std::string text(const std::function<void()> &body)
{
    zt::Output r = zt::capture(body);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    return r.out;
}

std::string c_format(const char *fmt, int v)
{
    char buf[64];
    snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The listing pointed at /dev/full under `name`.
FILE *open_full(const char *name)
{
    FILE *f = fopen("/dev/full", "w");
    if (f)
        out_open(f, name);
    return f;
}

// Back to a stream that works, for whatever runs next in this process.
void close_full(FILE *f)
{
    out_open(stdout, "standard output");
    if (f)
        fclose(f);
}

} // namespace

TEST(OutFmt, Formats)
{
    struct { std::function<void()> f; std::string out; const char *what; } cases[] = {
        {[] { out_fmt("%04x", 16509); }, "407d", "%04x"},
        {[] { out_fmt("%04x", 0); }, "0000", "%04x 0"},
        {[] { out_fmt("%04x", 0xffff); }, "ffff", "%04x ffff"},
        {[] { out_fmt("%04x", 0x12345); }, "12345", "%04x wider"},
        {[] { out_fmt("%04x: ", 0x4a0b); }, "4a0b: ", "an item's address"},
        {[] { out_fmt("%-04x|", 0xab); }, "ab  |", "%-04x: no 0s on the left side"},
        {[] { out_fmt("%04d", 5); }, "0005", "%04d"},
        {[] { out_fmt("%04d", 12345); }, "12345", "%04d wider"},
        {[] { out_fmt("%3d", 5); }, "  5", "%3d"},
        {[] { out_fmt("%3d", -5); }, " -5", "%3d negative"},
        {[] { out_fmt("%3d", 1234); }, "1234", "%3d wider"},
        {[] { out_fmt("%02d", 7); }, "07", "%02d"},
        {[] { out_fmt("%02d", -7); }, "-7", "%02d negative"},
        {[] { out_fmt("%03d", 7); }, "007", "%03d"},
        {[] { out_fmt("%03d", -7); }, "-07", "%03d negative"},
        {[] { out_fmt("%03d", 1000); }, "1000", "%03d wider"},
        {[] { out_fmt("%d", 0); }, "0", "%d 0"},
        {[] { out_fmt("%d", -1); }, "-1", "%d -1"},
        {[] { out_fmt("%d", INT_MIN); }, "-2147483648", "%d INT_MIN"},
        {[] { out_fmt("%d", INT_MAX); }, "2147483647", "%d INT_MAX"},
        {[] { out_fmt("%c", 'A'); }, "A", "%c"},
        {[] { out_fmt("??%c", 'Z'); }, "??Z", "??%c"},
        {[] { out_fmt("%s", "HELLO"); }, "HELLO", "%s"},
        {[] { out_fmt("%s", ""); }, "", "%s empty"},
        {[] { out_fmt("%-4.4s", "AB"); }, "AB  ", "%-4.4s short"},
        {[] { out_fmt("%-4.4s", "NORTH"); }, "NORT", "%-4.4s cut"},
        {[] { out_fmt("%-4.4s", ""); }, "    ", "%-4.4s empty"},
        {[] { out_fmt("%-*.*s", 6, 6, " "); }, spaces(6), "%-*.*s 6"},
        {[] { out_fmt("%-*.*s", 44, 44, " "); }, spaces(44), "%-*.*s 44"},
        {[] { out_fmt("%-*.*s", 0, 0, " "); }, "", "%-*.*s 0"},
        {[] { out_fmt("%-*.*s", 10, 3, "ABCDEF"); }, "ABC" + spaces(7), "%-*.*s"},
        {[] { out_fmt("\n%-*.*s", 6, 6, " "); }, "\n" + spaces(6), "a break"},
        {[] { out_fmt("%13s", "HELLO"); }, spaces(8) + "HELLO", "%13s"},
        {[] { out_fmt("%13s", "ABCDEFGHIJKLMN"); }, "ABCDEFGHIJKLMN", "%13s wider"},
        {[] { out_fmt("100%%"); }, "100%", "%%"},
        {[] { out_fmt("\n%04x: Word %3d: %-4.4s\n", 0x4100, 7, "GO"); },
         "\n4100: Word   7: GO  \n", "a vocabulary line"},
        {[] { out_fmt("\n%04x: %s %d\n      ", 0x40a2, "Location", 12); },
         "\n40a2: Location 12\n      ", "several conversions"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, text(c.f)) << c.what;
}

// The numeric formats agree with the C library's printf.
TEST(OutFmt, NumbersAsPrintf)
{
    const char *formats[] = {"%04x", "%04d", "%3d", "%02d", "%03d", "%d"};
    const int values[] = {0, 1, 9, 10, 42, 99, 100, 255, 999, 1000, 4310,
                          9999, 16509, 65535, 65536, 1000000, INT_MAX,
                          -1, -9, -10, -99, -100, -1000, INT_MIN + 1, INT_MIN};
    for (const char *fmt : formats)
        for (int v : values) {
            if (fmt[2] == 'x' && v < 0)
                continue;
            EXPECT_EQ(c_format(fmt, v), text([&] { out_fmt(fmt, v); }))
                << fmt << " " << v;
        }
}

// The pound sign is one position of decoded text, written as C2 A3.
TEST(OutFmt, PoundSign)
{
    struct { std::function<void()> f; std::string out; const char *what; } cases[] = {
        {[] { out_fmt("%c", POUND_BYTE); }, "\xC2\xA3", "%c"},
        {[] { out_fmt("%s", "\xC2" "5"); }, "\xC2\xA3" "5", "%s"},
        {[] { out_fmt("%s", "\xC2\xC2"); }, "\xC2\xA3\xC2\xA3", "%s two"},
        {[] { out_fmt("%-4.4s", "\xC2"); }, "\xC2\xA3   ", "%-4.4s pads 3"},
        {[] { out_fmt("%-4.4s", "A\xC2"); }, "A\xC2\xA3  ", "%-4.4s pads 2"},
        {[] { out_fmt("%-4.4s", "\xC2" "ABCD"); }, "\xC2\xA3" "ABC", "%-4.4s cuts"},
        {[] { out_fmt("%-4.4s", "ABC\xC2"); }, "ABC\xC2\xA3", "%-4.4s at the cut"},
        {[] { out_fmt("%13s", "\xC2" "5"); }, spaces(11) + "\xC2\xA3" "5", "%13s"},
        {[] { out_fmt("%-*.*s", 5, 5, "\xC2\xC2"); }, "\xC2\xA3\xC2\xA3   ", "%-*.*s"},
        {[] { out_str("\xC2"); }, "\xC2", "out_str writes bytes as they are"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, text(c.f)) << c.what;
}

// More than the buffer holds arrives whole and in order, whichever way it
// is written.
TEST(Output, LongerThanTheBuffer)
{
    std::string expected;
    std::string got = text([&] {
        for (int i = 0; expected.size() < 3 * OUTBUF_SIZE; i++) {
            std::string tail = std::string((size_t)(i % 50), 'A') + "\n";
            expected += c_format("%04x: ", i) + tail;
            out_fmt("%04x: ", i);
            if (i % 2)
                out_str(tail.c_str());
            else
                for (char ch : tail)
                    out_char(ch);
        }
    });
    EXPECT_EQ(expected, got);
}

TEST(Output, FlushWithNothingWritten)
{
    FILE *f = open_full("full.txt");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, out_flush());
    close_full(f);
}

TEST(Output, WriteErrorOnFlush)
{
    FILE *f = open_full("full.txt");
    ASSERT_NE(nullptr, f);
    out_str("some listing\n");
    EXPECT_EQ(ENOSPC, out_flush());
    EXPECT_EQ(ENOSPC, out_flush());   // the first error stays
    close_full(f);
}

// A listing longer than the buffer fails while it is written; the error is
// kept until the flush reports it.
TEST(Output, WriteErrorWhileWriting)
{
    FILE *f = open_full("full.txt");
    ASSERT_NE(nullptr, f);
    for (int i = 0; i < 3 * OUTBUF_SIZE / 8; i++)
        out_fmt("%04x: \n", i);
    EXPECT_EQ(ENOSPC, out_flush());
    close_full(f);
}

TEST(Output, OpenClearsTheError)
{
    FILE *f = open_full("full.txt");
    ASSERT_NE(nullptr, f);
    out_str("lost");
    EXPECT_NE(0, out_flush());
    FILE *t = tmpfile();
    ASSERT_NE(nullptr, t);
    out_open(t, "t.txt");
    out_str("kept");
    EXPECT_EQ(0, out_flush());
    rewind(t);
    char buf[8] = {0};
    EXPECT_EQ(4u, fread(buf, 1, sizeof buf, t));
    EXPECT_EQ(std::string("kept"), buf);
    fclose(t);
    close_full(f);
}

// How the end of a run reports a listing that could not be written.
TEST(Output, WriteErrorReported)
{
    FILE *f = nullptr;
    int bad = 0;
    zt::Output r = zt::capture([&] {
        f = open_full("listing.txt");
        ASSERT_NE(nullptr, f);
        out_str("0000: lost\n");
        bad = finish_output();
    });
    close_full(f);
    EXPECT_EQ(1, bad);
    EXPECT_EQ("listing.txt: " + std::string(strerror(ENOSPC)) + "\n", r.err);
}

TEST(Output, WriteErrorReportedAfterAFailure)
{
    FILE *f = nullptr;
    zt::Output r = zt::capture([&] {
        f = open_full("standard output");
        ASSERT_NE(nullptr, f);
        out_str("0000: lost\n");
        fail("Variable not found: %c\n", 'O');
    });
    close_full(f);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: O\nstandard output: "
                  + std::string(strerror(ENOSPC)) + "\n",
              r.err);
}

TEST(Output, FailureFlushesTheListing)
{
    zt::Output r = zt::capture([] {
        out_str("0000: written\n");
        fail("Unsupported variable type %02x\n", 0x20);
    });
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("0000: written\n", r.out);
    EXPECT_EQ("Unsupported variable type 20\n", r.err);
}

// A failure's message as vfprintf would make it, for each conversion the
// messages use.
// A name far longer than a message holds.  A fixed array, for fail()
// leaves the body by longjmp, past any destructor.
static char LONG_NAME[2001];

TEST(Output, FailureMessageFormats)
{
    memset(LONG_NAME, 'd', sizeof LONG_NAME - 1);
    const struct {
        std::function<void()> body;
        std::string message;
    } cases[] = {
        {[] { fail("%d %d %c %s\n", 42, -7, 'Q', "text"); }, "42 -7 Q text\n"},
        {[] { fail("%02x %04x\n", 0x5, 0x4a2f); }, "05 4a2f\n"},
        {[] { fail("%ld %ld %lu\n", 123456789L, -5L, 4294967295UL); },
         "123456789 -5 4294967295\n"},
        {[] { fail("at %04lx, %lx\n", 0x40b5UL, 0x1fUL); }, "at 40b5, 1f\n"},
        // A message past the room kept for it is cut, and still ends its line.
        {[] { fail("%s: %s\n", LONG_NAME, "expected a line"); },
         std::string(FAIL_TEXT_SIZE - 2, 'd') + "\n"},
    };
    for (const auto &c : cases) {
        zt::Output r = zt::capture(c.body);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.message, r.err);
    }
}
