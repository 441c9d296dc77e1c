// Decimal fields in the rows of character arrays.
#include "game/field.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char *text;
    int pos;
    int width;
    int value;
};

const FieldCase kFields[] = {
    {"05", 0, 2, 5},
    {" 5", 0, 2, 5},        // leading space skipped
    {"5 ", 0, 2, 5},        // digits end at the space
    {"5X", 0, 2, 5},
    {"X5", 0, 2, 0},        // no digit first: 0
    {"  ", 0, 2, 0},
    {"-3", 0, 2, -3},
    {"+7", 0, 2, 7},
    {"-", 0, 2, 0},
    {"- 3", 0, 3, 0},       // a sign must stand before the digits
    {" -", 0, 2, 0},        // the digit after the field is not read
    {"00", 0, 2, 0},
    {"123", 0, 2, 12},      // two characters only
    {"0312A05", 2, 2, 12},  // a field inside a row
    {"A05B07", 1, 2, 5},
    {"[5]", 0, 2, 0},       // an inverse bracket is no digit
    {"\xC2" "5", 0, 2, 0},  // nor is the pound sign
    // Past the end of the text: only the characters that exist.
    {"A5", 1, 2, 5},
    {"A-", 1, 2, 0},
    {"12", 1, 2, 2},
    {"AB", 2, 2, 0},
    {"AB", 5, 2, 0},
    {"", 0, 2, 0},
    // A width below 0 reads the whole rest of the text.
    {"  12  ", 0, -1, 12},
    {"7", 0, -1, 7},
    {"  ", 0, -1, 0},
    {"1234", 0, -1, 1234},
    {"X1234", 1, -1, 1234},
};

} // namespace

TEST(Field, DecimalFields)
{
    for (const FieldCase &c : kFields) {
        EXPECT_EQ(c.value, read_field(c.text, c.pos, c.width))
            << '"' << c.text << "\" at " << c.pos << " width " << c.width;
        EXPECT_EQ(c.value, read_field_in(c.text, (int)strlen(c.text), c.pos,
                                         c.width))
            << '"' << c.text << "\" at " << c.pos << " width " << c.width;
    }
}

// The NUL ends the text even when the field would reach past it: what lies
// behind the terminator in the buffer is never read.
TEST(Field, StopsAtTheTerminator)
{
    const char text[] = {'A', '4', '\0', '9', '9', '\0'};
    EXPECT_EQ(4, read_field(text, 1, 2));
    EXPECT_EQ(4, read_field(text, 1, 4));
    EXPECT_EQ(0, read_field(text, 2, 2));
    EXPECT_EQ(4, read_field(text, 1, -1));
    EXPECT_EQ(4, read_field_in(text, 2, 1, 4));   // the length given ends it
    EXPECT_EQ(0, read_field_in(text, 2, 3, 2));
}
