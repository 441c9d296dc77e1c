// The variables area: walking its entries and finding variables by letter.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pbuilder.h"
#include "support.h"
#include "zx81/charset.h"
#include "zx81/vars.h"

using namespace pb;

namespace {

// Name bytes of the ZX81 variable kinds: the kind in the top three bits,
// the letter in the low five (A is 6, O is 20).
const uint8_t O_NUMBER = 96 | 20;
const uint8_t R_NUM_ARRAY = 128 | 23;
const uint8_t N_CHAR_ARRAY = 192 | 19;
const uint8_t S_LONG_NAME = 160 | 24;

// The text of a failed or finished lookup.
zt::Output look(const Program &p, const std::function<void()> &body)
{
    zt::load(p.build());
    return zt::capture(body);
}

} // namespace

TEST(NextVar, StepsOverEveryKind)
{
    struct { Program p; long size; const char *what; } cases[] = {
        {Program().num_var('A', 1), 6, "A = 1"},
        {Program().str_var('A', "XYZ"), 6, "A$ = \"XYZ\""},
        {Program().str_var('A', ""), 3, "A$ = \"\""},
        {Program().long_num_var("SCORE", 3), 10, "SCORE = 3"},
        {Program().long_num_var("AB", 3), 7, "AB = 3"},
        {Program().num_array('Q', {1, 2, 3}), 21, "DIM Q(3)"},
        {Program().char_array2('V', 6, {"A", "B", "C"}), 26, "DIM V$(3, 6)"},
        {Program().char_array3('M', 2, 3, 4, {}), 34, "DIM M$(2, 3, 4)"},
        {Program().for_var('I', 1, 10, 1, 100), 18, "FOR I = 1 TO 10"},
    };
    for (auto &c : cases) {
        zt::load(c.p.build());
        long next = 0;
        zt::Output r = zt::capture([&] { next = next_var(vars); });
        EXPECT_EQ((long)vars + c.size, next) << c.what;
        EXPECT_EQ((long)e_line - 1, next) << c.what;   // the end byte 128
        EXPECT_EQ(0, r.status) << c.what;
    }
}

TEST(NextVar, EndByteStepsOutOfTheArea)
{
    Program p;
    p.num_var('A', 1);
    zt::load(p.build());
    EXPECT_EQ((long)e_line + 2, next_var(e_line - 1));   // length 0 from E_LINE
}

TEST(NextVar, UnsupportedKinds)
{
    struct { uint8_t name; const char *err; } cases[] = {
        {0, "Unsupported variable type 00\n"},
        {30, "Unsupported variable type 00\n"},
        {32, "Unsupported variable type 20\n"},
        {63, "Unsupported variable type 20\n"},
    };
    for (const auto &c : cases) {
        Program p;
        p.raw_vars({c.name, 0, 0, 0, 0, 0});
        zt::Output r = look(p, [] { next_var(vars); });
        EXPECT_EQ(c.err, r.err) << (int)c.name;
        EXPECT_EQ(1, r.status);
    }
}

TEST(GetFloat, RawEntry)
{
    Program p;
    p.raw_vars({O_NUMBER, 132, 32, 0, 0, 0});
    zt::load(p.build());
    EXPECT_EQ(10.0f, get_float('O'));
    EXPECT_EQ(10.0f, get_float('o'));
}

TEST(GetFloat, PastEveryOtherKind)
{
    Program p;
    p.str_var('O', "TEN")
        .long_num_var("OX", 2)
        .num_array('O', {3, 4})
        .char_array2('O', 4, {"ROW"})
        .char_array3('O', 1, 2, 3, {"X"})
        .for_var('O', 5, 6, 1, 10)
        .num_var('A', 8)
        .num_var('O', 9)
        .num_var('O', 10);
    zt::load(p.build());
    EXPECT_EQ(9.0f, get_float('O'));   // the first of two
    EXPECT_EQ(8.0f, get_float('A'));
}

TEST(GetFloat, RefusedNumberWarnsAndGoesOn)
{
    Program p;
    p.num_var('O', 0.25);
    float v = 0;
    zt::Output r = look(p, [&] { v = get_float('O'); });
    EXPECT_EQ(-1.0f, v);
    EXPECT_EQ("Floating-point parser can't handle this\n", r.err);
    EXPECT_EQ(0, r.status);
}

TEST(GetFloat1, Elements)
{
    Program p;
    p.num_var('Q', 99).num_array('Q', {5, 7, 9});
    zt::load(p.build());
    unsigned entry = p.vars_start() + 6;
    long element = 0;
    EXPECT_EQ(5.0f, get_float1('Q', 1, &element));
    EXPECT_EQ((long)entry + 6, element);
    EXPECT_EQ(9.0f, get_float1('Q', 3, &element));
    EXPECT_EQ((long)entry + 16, element);
    EXPECT_EQ(7.0f, get_float1('q', 2, &element));
    EXPECT_EQ((long)entry + 11, element);
    EXPECT_EQ(99.0f, get_float('Q'));   // the plain variable of that letter
}

TEST(GetString2, Rows)
{
    Program p;
    p.str_var('V', "NOT ME").char_array2('V', 6, {"NORTH", "SOUTH", "[EAST]"});
    zt::load(p.build());
    unsigned entry = p.vars_start() + 9;
    char buf[DECODE_SIZE];
    address32 row = 0;
    get_string2('V', 3, buf, &row);
    EXPECT_EQ("[EAST]  ", std::string(buf));
    EXPECT_EQ((address32)(entry + 8 + 12), row);
    get_string2('V', 1, buf, &row);
    EXPECT_EQ("NORTH ", std::string(buf));
    EXPECT_EQ((address32)(entry + 8), row);
    EXPECT_EQ(3u, get_rows2('V'));
}

TEST(GetString2, LongRowIsCut)
{
    Program p;
    p.char_array2('T', 2000, {std::string(2000, 'A')});
    zt::load(p.build());
    char buf[DECODE_SIZE + 1];
    buf[DECODE_SIZE] = 'x';
    address32 row = 0;
    get_string2('T', 1, buf, &row);
    EXPECT_EQ(std::string(511, 'A'), std::string(buf));
    EXPECT_EQ('x', buf[DECODE_SIZE]);
}

TEST(GetString3, Rows)
{
    Program p;
    p.str_var('M', "NO")
        .char_array3('M', 2, 3, 4, {"A", "B", "C", "D", "E", "F"});
    zt::load(p.build());
    unsigned entry = p.vars_start() + 5;
    char buf[DECODE_SIZE];
    address32 row = 0;
    get_string3('M', 2, 3, buf, &row);
    EXPECT_EQ("F   ", std::string(buf));
    EXPECT_EQ((address32)(entry + 10 + 20), row);
    get_string3('M', 1, 1, buf, &row);
    EXPECT_EQ("A   ", std::string(buf));
    EXPECT_EQ((address32)(entry + 10), row);
    get_string3('M', 1, 4, buf, &row);   // the second subscript is not checked
    EXPECT_EQ("D   ", std::string(buf));
    EXPECT_EQ((address32)(entry + 10 + 12), row);
}

// A second subscript far past the array, or a dimension that claims far
// more than the area holds, reads nothing from outside the image.
TEST(GetString3, RowsBeyondTheImage)
{
    Program p;
    p.char_array3('M', 2, 3, 4, {"A"})
        .raw_vars({N_CHAR_ARRAY, 7, 0, 3, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    zt::load(p.build());
    char buf[DECODE_SIZE];
    address32 row = 0;
    get_string3('M', 1, 30000, buf, &row);
    EXPECT_EQ("    ", std::string(buf));
    get_string3('N', 2, 1, buf, &row);   // N$(2, 65535, 65535)
    EXPECT_EQ(std::string(511, ' '), std::string(buf));
}

TEST(GetArrayDimensions, Shapes)
{
    struct { Program p; int dims; unsigned first; const char *what; } cases[] = {
        {Program().char_array2('V', 6, {"A", "B", "C", "D", "E"}), 2, 5,
         "DIM V$(5, 6)"},
        {Program().char_array3('V', 7, 4, 3, {}), 3, 7, "DIM V$(7, 4, 3)"},
        {Program().char_array('V', {9}, {}), 1, 9, "DIM V$(9)"},
        {Program().str_var('V', "PACKED").char_array2('V', 6, {"A"}), 0, 12345,
         "a string variable first"},
        {Program().char_array2('V', 6, {"A"}).str_var('V', "PACKED"), 2, 1,
         "the array first"},
        {Program().num_var('V', 1).num_array('V', {1}).str_var('W', "X"), -1,
         12345, "no string of the letter"},
        {Program(), -1, 12345, "an empty area"},
    };
    for (auto &c : cases) {
        zt::load(c.p.build());
        unsigned first = 12345;
        EXPECT_EQ(c.dims, get_array_dimensions('V', &first)) << c.what;
        EXPECT_EQ(c.first, first) << c.what;
    }
}

// Each lookup's failures, one row each; %c is the letter as passed.
TEST(Vars, Failures)
{
    char buf[DECODE_SIZE];
    long at = 0;
    address32 row = 0;
    unsigned first = 0;
    Program empty;
    Program all;
    all.str_var('M', "STR")
        .num_var('N', 1)
        .long_num_var("SX", 2)
        .num_array('Q', {1, 2, 3})
        .char_array2('V', 6, {"A", "B", "C"})
        .char_array3('M', 2, 3, 4, {})
        .for_var('I', 1, 2, 1, 10)
        .raw_vars({R_NUM_ARRAY, 10, 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0});   // R(1, 1)
    struct { const Program &p; std::function<void()> f; const char *err; } cases[] = {
        {empty, [] { get_float('O'); }, "Variable not found: O\n"},
        {empty, [] { get_float('o'); }, "Variable not found: o\n"},
        {empty, [&] { get_float1('Q', 1, &at); }, "Variable not found: Q()\n"},
        {empty, [&] { get_string2('V', 1, buf, &row); }, "Variable not found: V$()\n"},
        {empty, [&] { get_string3('M', 1, 1, buf, &row); }, "Variable not found: M$()\n"},
        {empty, [] { get_rows2('O'); }, "Variable not found: O$()\n"},
        // Other kinds of the same letter are no match.
        {all, [] { get_float('M'); }, "Variable not found: M\n"},
        {all, [] { get_float('S'); }, "Variable not found: S\n"},
        {all, [] { get_float('I'); }, "Variable not found: I\n"},
        {all, [] { get_float('Q'); }, "Variable not found: Q\n"},
        {all, [&] { get_float1('N', 1, &at); }, "Variable not found: N()\n"},
        {all, [&] { get_string2('N', 1, buf, &row); }, "Variable not found: N$()\n"},
        {all, [&] { get_string2('I', 1, buf, &row); }, "Variable not found: I$()\n"},
        // Shapes, tested before the subscript.
        {all, [&] { get_float1('R', 1, &at); }, "Unexpected array layout: R()\n"},
        {all, [&] { get_float1('R', 99, &at); }, "Unexpected array layout: R()\n"},
        {all, [&] { get_string2('M', 1, buf, &row); }, "Unexpected array layout: M$()\n"},
        {all, [&] { get_string3('V', 1, 1, buf, &row); }, "Unexpected array layout: V$()\n"},
        {all, [&] { get_string3('v', 9, 1, buf, &row); }, "Unexpected array layout: v$()\n"},
        {all, [] { get_rows2('M'); }, "Unexpected array layout: M$()\n"},
        // Subscripts.
        {all, [&] { get_float1('Q', 0, &at); }, "Subscript 0 out of range in Q()\n"},
        {all, [&] { get_float1('Q', 4, &at); }, "Subscript 4 out of range in Q()\n"},
        {all, [&] { get_float1('Q', -1, &at); }, "Subscript -1 out of range in Q()\n"},
        {all, [&] { get_string2('V', 0, buf, &row); }, "Subscript 0 out of range in V$()\n"},
        {all, [&] { get_string2('V', 4, buf, &row); }, "Subscript 4 out of range in V$()\n"},
        {all, [&] { get_string3('M', 0, 1, buf, &row); }, "Subscript 0 out of range in M$()\n"},
        {all, [&] { get_string3('M', 3, 1, buf, &row); }, "Subscript 3 out of range in M$()\n"},
        {all, [&] { get_string3('m', 3, 1, buf, &row); }, "Subscript 3 out of range in m$()\n"},
        // Finding nothing is no failure here.
        {empty, [&] { get_array_dimensions('V', &first); }, ""},
    };
    for (const auto &c : cases) {
        zt::Output r = look(c.p, c.f);
        EXPECT_EQ(c.err, r.err) << c.err;
        EXPECT_EQ(*c.err ? 1 : 0, r.status) << c.err;
        EXPECT_EQ("", r.out) << c.err;
    }
}

// A name byte of no known kind ends every lookup that reaches it, but not
// one that finds its variable first.
TEST(Vars, UnsupportedKindEndsTheWalk)
{
    char buf[DECODE_SIZE];
    long at = 0;
    address32 row = 0;
    unsigned first = 0;
    Program p;
    p.num_var('A', 4).raw_vars({30, 0, 0, 0, 0, 0}).num_var('B', 5);
    const std::function<void()> lookups[] = {
        [] { get_float('B'); },
        [&] { get_float1('B', 1, &at); },
        [&] { get_string2('B', 1, buf, &row); },
        [&] { get_string3('B', 1, 1, buf, &row); },
        [] { get_rows2('B'); },
        [&] { get_array_dimensions('B', &first); },
    };
    for (const auto &f : lookups) {
        zt::Output r = look(p, f);
        EXPECT_EQ("Unsupported variable type 00\n", r.err);
        EXPECT_EQ(1, r.status);
    }
    float a = 0;
    zt::Output r = look(p, [&] { a = get_float('A'); });
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(4.0f, a);
}

// Damaged walks end as "not found" and read nothing outside the image.
TEST(Vars, DamagedWalks)
{
    struct { Program p; const char *why; } cases[] = {
        // A length word that carries the walk past 65535.
        {Program().raw_vars({64 | 6, 0xFF, 0xFF}).num_var('B', 2),
         "string length 65535"},
        {Program().raw_vars({192 | 6, 0xF0, 0xFF, 2}).num_var('B', 2),
         "array length 65520"},
        // A long name without its last letter up to the top of the image.
        {Program().raw_vars({S_LONG_NAME}).no_end_byte().poke16(E_LINE, 0xFFFF),
         "long name never ended"},
        // VARS at or above E_LINE: an empty area.
        {Program().num_var('B', 2).poke16(VARS, 0xFFFF),
         "VARS above E_LINE"},
    };
    for (auto &c : cases) {
        zt::Output r = look(c.p, [] { get_float('B'); });
        EXPECT_EQ("Variable not found: B\n", r.err) << c.why;
        EXPECT_EQ(1, r.status) << c.why;
    }
}

// A variable at or past E_LINE is outside the area.
TEST(Vars, WalkEndsAtELine)
{
    struct { unsigned past_b; int status; } cases[] = {
        {0, 1},   // E_LINE at B's name byte
        {1, 0},   // just past it
    };
    for (const auto &c : cases) {
        Program p;
        p.num_var('A', 1).num_var('B', 2);
        p.poke16(E_LINE, p.vars_start() + 6 + c.past_b);
        float b = 0;
        zt::Output r = look(p, [&] { b = get_float('B'); });
        EXPECT_EQ(c.status, r.status) << c.past_b;
        EXPECT_EQ(c.status ? 0.0f : 2.0f, b) << c.past_b;
        EXPECT_EQ(c.status ? "Variable not found: B\n" : "", r.err) << c.past_b;
    }
}

// The name byte of a letter, in either case.
TEST(Vars, NameBytes)
{
    EXPECT_EQ(O_NUMBER, VAR_NAME(KIND_NUMBER, 'O'));
    EXPECT_EQ(O_NUMBER, VAR_NAME(KIND_NUMBER, 'o'));
    EXPECT_EQ(R_NUM_ARRAY, VAR_NAME(KIND_NUM_ARRAY, 'R'));
    EXPECT_EQ(N_CHAR_ARRAY, VAR_NAME(KIND_CHAR_ARRAY, 'n'));
    EXPECT_EQ(192 | 6, VAR_NAME(KIND_CHAR_ARRAY, 'A'));
    EXPECT_EQ(128 | 31, VAR_NAME(KIND_NUM_ARRAY, 'Z'));
}

// Where an array's dimensions and elements stand: the places the lookups
// read its rows and elements from.
TEST(Vars, ArrayLayout)
{
    Program p;
    p.num_array('Q', {1, 2, 3}).char_array2('V', 6, {"01GO", "02TAKE"});
    p.char_array3('M', 2, 3, 4, {});
    zt::load(p.build());
    long q = p.vars_start(), v = q + 3 + 1 + 2 + 15, m = v + 3 + 1 + 4 + 12;
    address32 row = 0;
    long element = 0;
    char text[DECODE_SIZE];
    EXPECT_EQ(q + 6, array_data(q, 1));
    EXPECT_EQ(v + 8, array_data(v, 2));
    EXPECT_EQ(m + 10, array_data(m, 3));
    zt::Output r = zt::capture([&] {
        get_float1('Q', 3, &element);
        EXPECT_EQ(q + 6 + 2 * 5, element);
        get_string2('V', 2, text, &row);
        EXPECT_EQ(v + 8 + 6, (long)row);
        get_string3('M', 2, 3, text, &row);
        EXPECT_EQ(m + 10 + (3 + 2) * 4, (long)row);   // (2, 3): the sixth element
    });
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(3u, array_dim(q, 0));
    EXPECT_EQ(2u, array_dim(v, 0));
    EXPECT_EQ(6u, array_dim(v, 1));
    EXPECT_EQ(4u, array_dim(m, 2));
    EXPECT_EQ(m, next_var(v));
}

// The bytes of elements that the dimensions make, from the dimensions
// alone (the length word plays no part).
TEST(Vars, ArrayDataSize)
{
    struct Case {
        uint8_t name;
        std::vector<unsigned> dims;
        unsigned long size;
    } cases[] = {
        {N_CHAR_ARRAY, {3, 6}, 18},
        {R_NUM_ARRAY, {4}, 20},                     // five bytes a number
        {N_CHAR_ARRAY, {65535}, 65535},
        {R_NUM_ARRAY, {13107}, 65535},
        {R_NUM_ARRAY, {13108}, ARRAY_HUGE},
        {N_CHAR_ARRAY, {300, 300}, ARRAY_HUGE},
        {N_CHAR_ARRAY, {300, 300, 0}, 0},           // no elements at all
        {R_NUM_ARRAY, {0}, 0},
        {N_CHAR_ARRAY, {}, 1},                      // no dimensions: one code
    };
    for (const Case &c : cases) {
        Bytes entry = {c.name, 0, 0, (uint8_t)c.dims.size()};
        for (unsigned d : c.dims) {
            entry.push_back((uint8_t)(d & 255));
            entry.push_back((uint8_t)(d >> 8));
        }
        Program p;
        p.raw_vars(entry);
        zt::load(p.build());
        EXPECT_EQ(c.size, array_data_size(p.vars_start())) << c.dims.size();
    }
}
