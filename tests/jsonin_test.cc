// The JSON reader behind --apply: the tokens of valid documents, the
// message of every fault, the limits, chunk boundaries, jin_skip, and
// streams that end early or fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "apply/jsonin.h"

using namespace std::string_literals;

namespace {

struct jin reader;   // one instance, as the program has it: too large for a stack

// `doc` as a stream: a memory stream over a copy of it, or a temporary file
// when it is empty (a memory stream needs a byte).
class Stream {
public:
    explicit Stream(const std::string &doc) : bytes(doc)
    {
        f = bytes.empty() ? tmpfile() : fmemopen(&bytes[0], bytes.size(), "r");
    }
    ~Stream()
    {
        if (f)
            fclose(f);
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    FILE *f;

private:
    std::string bytes;
};

// Bytes as the tests write them: printable ASCII as it is, others as \xNN.
std::string show(const char *s, unsigned long n)
{
    std::string out;
    for (unsigned long i = 0; i < n; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The last token as the tests write it: { } [ ] for what opens and closes,
// key: for a key, "text" for a string, a whole number in decimal, ~text
// for any other number, true, false, null, END, and ERROR with the message.
std::string token(const struct jin *j, int kind)
{
    switch (kind) {
    case JIN_OBJECT: return "{";
    case JIN_END_OBJECT: return "}";
    case JIN_ARRAY: return "[";
    case JIN_END_ARRAY: return "]";
    case JIN_KEY: return show(j->text, j->len) + ":";
    case JIN_STRING: return "\"" + show(j->text, j->len) + "\"";
    case JIN_NUMBER:
        return j->whole ? std::to_string(j->number) : "~" + show(j->text, j->len);
    case JIN_TRUE: return "true";
    case JIN_FALSE: return "false";
    case JIN_NULL: return "null";
    case JIN_END: return "END";
    case JIN_ERROR: return "ERROR "s + j->message;
    }
    return "kind " + std::to_string(kind);
}

// Every token of the stream `f`, with a space between, to JIN_END or
// JIN_ERROR.  Each token but JIN_END takes a byte at least: a reading that
// goes on longer than `most` tokens ends with HANG.
std::string read_all(FILE *f, size_t most)
{
    std::string out;
    jin_open(&reader, f);
    for (size_t n = 0; n < most; n++) {
        int kind = jin_next(&reader);
        out += (out.empty() ? "" : " ") + token(&reader, kind);
        if (kind == JIN_END || kind == JIN_ERROR)
            return out;
    }
    return out + " HANG";
}

std::string tokens(const std::string &doc)
{
    Stream s(doc);
    return read_all(s.f, doc.size() + 1);
}

// The same, each token followed by @line:column.
std::string placed_tokens(const std::string &doc)
{
    Stream s(doc);
    std::string out;
    jin_open(&reader, s.f);
    for (size_t n = 0; n <= doc.size(); n++) {
        int kind = jin_next(&reader);
        out += (out.empty() ? "" : " ") + token(&reader, kind) + "@"
               + std::to_string(jin_line(&reader)) + ":"
               + std::to_string(jin_column(&reader));
        if (kind == JIN_END || kind == JIN_ERROR)
            return out;
    }
    return out + " HANG";
}

// The message of the fault that ends the reading of `doc`, whose line and
// column must be where jin_line and jin_column say; without a fault, the
// tokens.
std::string fault_of(const std::string &doc)
{
    std::string all = tokens(doc);
    if (reader.kind != JIN_ERROR)
        return "no fault: " + all;
    std::string where = "line " + std::to_string(jin_line(&reader)) + ", column "
                        + std::to_string(jin_column(&reader)) + ": ";
    EXPECT_EQ(where, std::string(reader.message).substr(0, where.size()));
    return reader.message;
}

// The kind of the first token of `doc`, with the reader left on it; the
// document's tail is not read.
int first_token(Stream &s)
{
    jin_open(&reader, s.f);
    return jin_next(&reader);
}

std::string repeat(const std::string &s, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; i++)
        out += s;
    return out;
}

} // namespace

TEST(JsonIn, ValidDocuments)
{
    struct { std::string doc, tokens; } cases[] = {
        {"0", "0 END"},
        {"  {}  ", "{ } END"},
        {"[]", "[ ] END"},
        {"\"\"", "\"\" END"},
        {"null", "null END"},
        {"true", "true END"},
        {"false", "false END"},
        {"[[[]],[]]", "[ [ [ ] ] [ ] ] END"},
        {"{\"a\":1,\"b\":[true,false,null],\"c\":{}}",
         "{ a: 1 b: [ true false null ] c: { } } END"},
        {"{\"\":\"\"}", "{ : \"\" } END"},                      // an empty key
        {"{\"a\":1,\"a\":2}", "{ a: 1 a: 2 } END"},             // the caller judges twins
        {"[1,-2,3e2,4.25,-5E-1]", "[ 1 -2 300 ~4.25 ~-5E-1 ] END"},
        {" \t\r\n[ 1 ,\t2\r\n] \r\n", "[ 1 2 ] END"},          // every white space
        {"{ \"k\" \t:\r\n \"v\" }", "{ k: \"v\" } END"},        // white space around ':'
        {"[\"a\",{\"b\":[{}]},\"c\"]", "[ \"a\" { b: [ { } ] } \"c\" ] END"},
        {"\"tab\\tnl\\n\"", "\"tab\\x09nl\\x0A\" END"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.tokens, tokens(c.doc)) << c.doc;
}

TEST(JsonIn, EveryEscape)
{
    Stream s("\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0041 \\u0080 \\u00e9 \\u07FF "
             "\\u0800 \\u20AC \\uFFFF \\ud83d\\ude00 \\uD800\\uDC00 \\uDBFF\\uDFFF "
             "\\u0000.\"");
    ASSERT_EQ(JIN_STRING, first_token(s));
    EXPECT_EQ("\" \\ / \b \f \n \r \t A \xC2\x80 \xC3\xA9 \xDF\xBF "
              "\xE0\xA0\x80 \xE2\x82\xAC \xEF\xBF\xBF \xF0\x9F\x98\x80 "
              "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF \0."s,
              std::string(reader.text, reader.len));
    EXPECT_EQ(0, reader.text[reader.len]);
    EXPECT_EQ(JIN_END, jin_next(&reader));
}

TEST(JsonIn, NulByteInAKey)
{
    Stream s("{\"a\\u0000b\":null}");
    ASSERT_EQ(JIN_OBJECT, first_token(s));
    ASSERT_EQ(JIN_KEY, jin_next(&reader));
    EXPECT_EQ("a\0b"s, std::string(reader.text, reader.len));
    EXPECT_EQ(JIN_NULL, jin_next(&reader));
}

TEST(JsonIn, Utf8AsItIs)
{
    // The first and last character of every length, and around the surrogates.
    std::string text = "\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 "
                       "\xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF";
    Stream s("\"" + text + "\"");
    ASSERT_EQ(JIN_STRING, first_token(s));
    EXPECT_EQ(text, std::string(reader.text, reader.len));
}

TEST(JsonIn, Numbers)
{
    const std::string max = std::to_string(LONG_MAX);
    const std::string min = std::to_string(LONG_MIN);
    const std::string past_max = std::to_string((unsigned long)LONG_MAX + 1);
    const std::string past_min = "-" + std::to_string((unsigned long)LONG_MAX + 2);
    const std::string digits = std::to_string(std::numeric_limits<long>::digits10);
    const std::string more = std::to_string(std::numeric_limits<long>::digits10 + 1);
    struct { std::string text, value; } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"7", "7"},
        {"-7", "-7"},
        {"123456789", "123456789"},     // the longest read straight from the chunk
        {"-12345678", "-12345678"},
        {"1234567890", "1234567890"},   // and one digit more
        {"-123456789", "-123456789"},
        {"1.0", "1"},              // whole, though written with a point
        {"1.50", "~1.50"},
        {"0.5", "~0.5"},
        {"1e2", "100"},
        {"1E+2", "100"},
        {"25e-1", "~25e-1"},
        {"10e-1", "1"},
        {"1e-1", "~1e-1"},
        {"0.000", "0"},
        {"-0.0e-7", "0"},
        {"123.456e3", "123456"},
        {"123.4567e3", "~123.4567e3"},
        {"0e99999999999999999999", "0"},
        {"1e99999999999999999999", "~1e99999999999999999999"},
        {"1e-99999999999999999999", "~1e-99999999999999999999"},
        {"1" + std::string(30, '0') + "e-28", "100"},   // more digits than a long
        {"0." + std::string(30, '0') + "1e33", "100"},
        {"1" + std::string(999, '0') + "e-999", "1"},
        {"0." + std::string(999, '0') + "1e1000", "1"},
        {"99999999999999999999999", "~99999999999999999999999"},
        {"18446744073709551620", "~18446744073709551620"},   // 2^64 + 4
        {"1844674407370955162e1", "~1844674407370955162e1"},
        {"1e18446744073709551618", "~1e18446744073709551618"},
        {"99999999999999999999999e-30", "~99999999999999999999999e-30"},
        {max, max},
        {max + ".0", max},
        {max.substr(0, max.size() - 1) + "." + max.substr(max.size() - 1) + "e1", max},
        {past_max, "~" + past_max},
        {min, min},
        {past_min, "~" + past_min},
        {"1e" + digits, "1" + std::string(std::stoul(digits), '0')},
        {"1e" + more, "~1e" + more},
    };
    for (const auto &c : cases) {
        Stream s(c.text);
        ASSERT_EQ(JIN_NUMBER, first_token(s)) << c.text;
        EXPECT_EQ(c.value, token(&reader, JIN_NUMBER)) << c.text;
        EXPECT_EQ(c.text, std::string(reader.text, reader.len));
        if (!reader.whole) {
            EXPECT_EQ(0, reader.number) << c.text;
        }
        EXPECT_EQ(JIN_END, jin_next(&reader)) << c.text;
    }
}

TEST(JsonIn, Faults)
{
    struct { std::string doc, message; } cases[] = {
        // What may stand where.
        {"", "line 1, column 1: the document ends early: expected a value"},
        {"  \n ", "line 2, column 2: the document ends early: expected a value"},
        {"]", "line 1, column 1: expected a value, found ']'"},
        {"[1 2]", "line 1, column 4: expected ',' or ']', found '2'"},   // missing ','
        {"[1}", "line 1, column 3: expected ',' or ']', found '}'"},
        {"{\"a\":1 \"b\":2}", "line 1, column 8: expected ',' or '}', found '\"'"},
        {"{\"a\":1]", "line 1, column 7: expected ',' or '}', found ']'"},
        {"{\"a\" 1}", "line 1, column 6: expected ':' after the key, found '1'"},
        {"{\"a\"=1}", "line 1, column 5: expected ':' after the key, found '='"},
        {"{\"a\":}", "line 1, column 6: expected a value, found '}'"},   // missing value
        {"{\"a\":,\"b\":1}", "line 1, column 6: expected a value, found ','"},
        {"[,1]", "line 1, column 2: expected a value or ']', found ','"},
        {"[1,,2]", "line 1, column 4: expected a value, found ','"},
        {"[1,}", "line 1, column 4: expected a value, found '}'"},
        {"{,}", "line 1, column 2: expected a key or '}', found ','"},
        {"{1:2}", "line 1, column 2: expected a key or '}', found '1'"},
        {"{\"a\":1,2}", "line 1, column 8: expected a key, found '2'"},
        {"{'a':1}", "line 1, column 2: expected a key or '}', found '''"},
        {"[1,]", "line 1, column 3: trailing ',' before ']'"},
        {"{\"a\":1 , }", "line 1, column 8: trailing ',' before '}'"},
        {"[1,\r\n  ]", "line 1, column 3: trailing ',' before ']'"},
        {"1 2", "line 1, column 3: more than one value at the top level"},
        {"{}{}", "line 1, column 3: more than one value at the top level"},
        {"\"a\" \"b\"", "line 1, column 5: more than one value at the top level"},
        {"{} x", "line 1, column 4: expected the end of the document, found 'x'"},
        {"[] ]", "line 1, column 4: expected the end of the document, found ']'"},
        {"\xEF\xBB\xBF{}", "line 1, column 1: expected a value, found byte 0xEF"},
        {"\f[]", "line 1, column 1: expected a value, found byte 0x0C"},   // no JSON space
        {"[\0]"s, "line 1, column 2: expected a value or ']', found byte 0x00"},
        {"{\r\n\"a\":\r\n}", "line 3, column 1: expected a value, found '}'"},
        {"[\n\t1,\n\tx]", "line 3, column 2: expected a value, found 'x'"},
        // Words.
        {"True", "line 1, column 1: expected a value, found 'T'"},
        {"trUe", "line 1, column 3: expected 'true', found 'U'"},
        {"[fals]", "line 1, column 6: expected 'false', found ']'"},
        {"nulll", "line 1, column 5: expected the end of the document, found 'l'"},
        {"nul", "line 1, column 4: the document ends early: expected 'null'"},
        // Numbers.
        {"01", "line 1, column 1: leading zero in a number"},
        {"-01", "line 1, column 1: leading zero in a number"},
        {"[1, 00]", "line 1, column 5: leading zero in a number"},
        {"-", "line 1, column 2: the document ends early: expected a digit after '-'"},
        {"-a", "line 1, column 2: expected a digit after '-', found 'a'"},
        {"[- 1]", "line 1, column 3: expected a digit after '-', found ' '"},
        {"1.", "line 1, column 3: the document ends early: expected a digit after '.'"},
        {"1.e5", "line 1, column 3: expected a digit after '.', found 'e'"},
        {"1e", "line 1, column 3: the document ends early: expected a digit in the exponent"},
        {"1e+", "line 1, column 4: the document ends early: expected a digit in the exponent"},
        {"[1E-x]", "line 1, column 5: expected a digit in the exponent, found 'x'"},
        {".5", "line 1, column 1: expected a value, found '.'"},
        {"+1", "line 1, column 1: expected a value, found '+'"},
        {"1.5.", "line 1, column 4: expected the end of the document, found '.'"},
        {"0x1", "line 1, column 2: expected the end of the document, found 'x'"},
        {"[1,2a]", "line 1, column 5: expected ',' or ']', found 'a'"},
        // Strings.
        {"\"abc", "line 1, column 1: unterminated string"},
        {"[1, \"ab\\", "line 1, column 5: unterminated string"},
        {"\"\\u12", "line 1, column 1: unterminated string"},
        {"\"\\uD800\\", "line 1, column 1: unterminated string"},
        {"\"\xE2\x82", "line 1, column 1: unterminated string"},
        {"{\"key", "line 1, column 2: unterminated string"},
        {"\"a\nb\"", "line 1, column 3: control character 0x0A in a string"},
        {"\"a\r\n\"", "line 1, column 3: control character 0x0D in a string"},
        {"\"a\tb\"", "line 1, column 3: control character 0x09 in a string"},
        {"\"\0\""s, "line 1, column 2: control character 0x00 in a string"},
        {"\"\x1F\"", "line 1, column 2: control character 0x1F in a string"},
        {"\"ab\\x\"", "line 1, column 4: bad escape: '\\' followed by 'x'"},
        {"\"\\U0041\"", "line 1, column 2: bad escape: '\\' followed by 'U'"},
        {"\"\\\x01\"", "line 1, column 2: bad escape: '\\' followed by byte 0x01"},
        {"\"\\u12G4\"", "line 1, column 2: bad escape: '\\u' needs four hex digits"},
        {"\"\\u12\"", "line 1, column 2: bad escape: '\\u' needs four hex digits"},
        {"\"\\uD83D\\uDE0\"", "line 1, column 8: bad escape: '\\u' needs four hex digits"},
        {"\"\\uD800\"", "line 1, column 2: unpaired surrogate \\uD800"},
        {"\"\\uD800\\n\"", "line 1, column 2: unpaired surrogate \\uD800"},
        {"\"\\uD800x\"", "line 1, column 2: unpaired surrogate \\uD800"},
        {"\"\\uD83D\\uD83D\"", "line 1, column 2: unpaired surrogate \\uD83D"},
        {"\"x\\ud83d\\u00e9\"", "line 1, column 3: unpaired surrogate \\uD83D"},
        {"\"\\uDE00\"", "line 1, column 2: unpaired surrogate \\uDE00"},
        {"\"\\uDC00\"", "line 1, column 2: unpaired surrogate \\uDC00"},   // the lowest low half
        {"\"\\uDBFF\"", "line 1, column 2: unpaired surrogate \\uDBFF"},   // the highest high half
        {"\"\\uDFFF\\uDC00\"", "line 1, column 2: unpaired surrogate \\uDFFF"},
        // Bytes that are not UTF-8.
        {"\"\x80\"", "line 1, column 2: invalid UTF-8 in a string"},     // a lone continuation
        {"\"\xC0\x80\"", "line 1, column 2: invalid UTF-8 in a string"}, // overlong
        {"\"\xC1\xBF\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xE0\x80\x80\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xE0\x9F\xBF\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xED\xA0\x80\"", "line 1, column 2: invalid UTF-8 in a string"}, // a surrogate
        {"\"\xF0\x8F\xBF\xBF\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xF4\x90\x80\x80\"", "line 1, column 2: invalid UTF-8 in a string"}, // past U+10FFFF
        {"\"\xF5\x80\x80\x80\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xFF\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"ab\xC3\"", "line 1, column 4: invalid UTF-8 in a string"},   // cut by the quote
        {"\"\xE2\x28\xA1\"", "line 1, column 2: invalid UTF-8 in a string"},
        {"\"\xF0\x9F\x98 \"", "line 1, column 2: invalid UTF-8 in a string"},
        {"[\"\xC3\xA9\",\n \"\xE9\"]", "line 2, column 3: invalid UTF-8 in a string"},
        {"[\xC3\xA9]", "line 1, column 2: expected a value or ']', found byte 0xC3"},
        // Where the document ends early.
        {"[", "line 1, column 2: the document ends early: expected a value or ']'"},
        {"[1", "line 1, column 3: the document ends early: expected ',' or ']'"},
        {"[1,", "line 1, column 4: the document ends early: expected a value"},
        {"{", "line 1, column 2: the document ends early: expected a key or '}'"},
        {"{\"a\"", "line 1, column 5: the document ends early: expected ':' after the key"},
        {"{\"a\":", "line 1, column 6: the document ends early: expected a value"},
        {"{\"a\":1", "line 1, column 7: the document ends early: expected ',' or '}'"},
        {"{\"a\":1,\r\n", "line 2, column 1: the document ends early: expected a key"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message, fault_of(c.doc)) << show(c.doc.data(), c.doc.size());
}

TEST(JsonIn, NestingAtTheLimit)
{
    std::string arrays = std::string(JIN_DEPTH, '[') + std::string(JIN_DEPTH, ']');
    EXPECT_EQ(repeat("[ ", JIN_DEPTH) + repeat("] ", JIN_DEPTH) + "END", tokens(arrays));

    // Two at the limit, one after the other: closing gives the levels back.
    std::string inner = arrays.substr(1, arrays.size() - 2);
    std::string inner_tokens = repeat("[ ", JIN_DEPTH - 1) + repeat("] ", JIN_DEPTH - 1);
    EXPECT_EQ("[ " + inner_tokens + inner_tokens + "] END",
              tokens("[" + inner + "," + inner + "]"));

    std::string objects = repeat("{\"k\":", JIN_DEPTH - 1) + "[]"
                          + std::string(JIN_DEPTH - 1, '}');
    EXPECT_EQ(repeat("{ k: ", JIN_DEPTH - 1) + "[ ] " + repeat("} ", JIN_DEPTH - 1) + "END",
              tokens(objects));
}

TEST(JsonIn, NestingPastTheLimit)
{
    const std::string deeper = "nesting deeper than " + std::to_string(JIN_DEPTH) + " levels";
    EXPECT_EQ("line 1, column " + std::to_string(JIN_DEPTH + 1) + ": " + deeper,
              fault_of(std::string(JIN_DEPTH + 1, '[') + std::string(JIN_DEPTH + 1, ']')));
    EXPECT_EQ("line 1, column " + std::to_string(5 * JIN_DEPTH + 1) + ": " + deeper,
              fault_of(repeat("{\"k\":", JIN_DEPTH) + "[]" + std::string(JIN_DEPTH, '}')));
}

TEST(JsonIn, StringsAtTheLimit)
{
    struct { std::string doc, text; } cases[] = {
        {"\"" + std::string(JIN_STRING_MAX, 'a') + "\"", std::string(JIN_STRING_MAX, 'a')},
        {"\"" + repeat("\\u00e9", JIN_STRING_MAX / 2) + "\"",
         repeat("\xC3\xA9", JIN_STRING_MAX / 2)},
        {"\"" + std::string(JIN_STRING_MAX - 4, 'a') + "\xF0\x9F\x98\x80\"",
         std::string(JIN_STRING_MAX - 4, 'a') + "\xF0\x9F\x98\x80"},
        {"\"" + std::string(JIN_STRING_MAX - 4, 'a') + "\\ud83d\\ude00\"",
         std::string(JIN_STRING_MAX - 4, 'a') + "\xF0\x9F\x98\x80"},
    };
    for (const auto &c : cases) {
        Stream s(c.doc);
        ASSERT_EQ(JIN_STRING, first_token(s));
        EXPECT_EQ((unsigned long)JIN_STRING_MAX, reader.len);
        EXPECT_TRUE(c.text == std::string(reader.text, reader.len));
        EXPECT_EQ(0, reader.text[reader.len]);
        EXPECT_EQ(JIN_END, jin_next(&reader));
    }
}

TEST(JsonIn, KeyAtTheLimit)
{
    Stream s("{\"" + std::string(JIN_STRING_MAX, 'k') + "\":1}");
    ASSERT_EQ(JIN_OBJECT, first_token(s));
    ASSERT_EQ(JIN_KEY, jin_next(&reader));
    EXPECT_EQ((unsigned long)JIN_STRING_MAX, reader.len);
    EXPECT_EQ(JIN_NUMBER, jin_next(&reader));
    EXPECT_EQ(1, reader.number);
    EXPECT_EQ(JIN_END_OBJECT, jin_next(&reader));
}

TEST(JsonIn, PastTheLimit)
{
    const std::string longer = " longer than " + std::to_string(JIN_STRING_MAX) + " bytes";
    const std::string a(JIN_STRING_MAX, 'a');
    struct { std::string doc, message; } cases[] = {
        {"\"" + a + "a\"", "line 1, column 1: string" + longer},
        {"\"" + a + "\\n\"", "line 1, column 1: string" + longer},
        {"[\"" + a.substr(3) + "\\ud83d\\ude00\"]", "line 1, column 2: string" + longer},
        {"\"" + a.substr(2) + "\xE2\x82\xAC\"", "line 1, column 1: string" + longer},
        {"{\"" + a + "b\":1}", "line 1, column 2: string" + longer},
        {"\"" + a + "a", "line 1, column 1: string" + longer},   // long before its end
        {std::string(JIN_STRING_MAX + 1, '1'), "line 1, column 1: number" + longer},
        {"[0." + std::string(JIN_STRING_MAX, '5') + "]", "line 1, column 2: number" + longer},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message, fault_of(c.doc));

    Stream s(std::string(JIN_STRING_MAX, '9'));
    ASSERT_EQ(JIN_NUMBER, first_token(s));
    EXPECT_EQ((unsigned long)JIN_STRING_MAX, reader.len);
    EXPECT_EQ(0, reader.whole);
}

TEST(JsonIn, EveryChunkBoundary)
{
    const std::string doc = "{\"k\\u00e9y\":[\"a\\\"b\\\\c\\ud83d\\ude00\\u0000\","
                            "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",-12.5e-3,1234567,"
                            "true,false,null,{},[],\"\"]}";
    const std::string want = "{ k\\xC3\\xA9y: [ \"a\"b\\c\\xF0\\x9F\\x98\\x80\\x00\" "
                             "\"\\xC3\\xA9\\xE2\\x82\\xAC\\xF0\\x9F\\x98\\x80\" ~-12.5e-3 "
                             "1234567 true false null { } [ ] \"\" ] } END";
    ASSERT_EQ(want, tokens(doc));
    for (size_t pad = JIN_CHUNK - doc.size(); pad <= JIN_CHUNK; pad++)
        EXPECT_EQ(want, tokens(std::string(pad, ' ') + doc)) << "padded by " << pad;
}

TEST(JsonIn, FaultsAcrossAChunkBoundary)
{
    struct { std::string doc, message; long column; } cases[] = {
        {"[\"\\uD800x\"]", "unpaired surrogate \\uD800", 3},
        {"[\"ab\\q\"]", "bad escape: '\\' followed by 'q'", 5},
        {"[\"a\xF0\x9F\x98\"]", "invalid UTF-8 in a string", 4},
        {"[1,\n]", "trailing ',' before ']'", 3},
        {"[-012]", "leading zero in a number", 2},
    };
    for (const auto &c : cases)
        for (size_t pad = JIN_CHUNK - c.doc.size(); pad <= JIN_CHUNK; pad++)
            EXPECT_EQ("line 1, column " + std::to_string((long)pad + c.column) + ": " + c.message,
                      fault_of(std::string(pad, ' ') + c.doc));
    for (size_t pad = JIN_CHUNK - 8; pad <= JIN_CHUNK; pad++)
        EXPECT_EQ("line " + std::to_string(pad + 1) + ", column 2: unterminated string",
                  fault_of(std::string(pad, '\n') + "[\"a\\u00"));
}

TEST(JsonIn, LongStringsAcrossChunks)
{
    // Pieces of 2, 2, 6, 3, 12 and 2 bytes put every kind of character at
    // every place in a chunk.
    struct { const char *json, *text; } pieces[] = {
        {"ab", "ab"}, {"\\n", "\n"}, {"\\u00e9", "\xC3\xA9"}, {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"}, {"\\\"", "\""},
    };
    std::string json = "[\"", text;
    for (size_t i = 0; json.size() < 5 * JIN_CHUNK; i++) {
        json += pieces[i % 6].json;
        text += pieces[i % 6].text;
    }
    Stream s(json + "\",\"" + json.substr(2) + "\"]");
    ASSERT_EQ(JIN_ARRAY, first_token(s));
    for (int twice = 0; twice < 2; twice++) {
        ASSERT_EQ(JIN_STRING, jin_next(&reader));
        EXPECT_TRUE(text == std::string(reader.text, reader.len));
    }
    EXPECT_EQ(JIN_END_ARRAY, jin_next(&reader));
    EXPECT_EQ(JIN_END, jin_next(&reader));
}

TEST(JsonIn, LinesAndColumns)
{
    EXPECT_EQ("{@1:1 a:@2:2 [@2:7 1@2:8 \"x\"@3:3 ]@3:6 b:@4:2 null@4:7 }@4:12 END@5:1",
              placed_tokens("{\r\n\t\"a\": [1,\r\n  \"x\"],\n \"b\" :null }\r\n"));
    EXPECT_EQ("[@1:1 \"\\xC3\\xA9\"@1:2 \"\"@1:8 ERROR line 1, column 11: expected ',' "
              "or ']', found 'x'@1:11",
              placed_tokens("[\"\xC3\xA9\", \"\" x]"));   // columns count bytes
    EXPECT_EQ("[@1:1 1@1:2 ERROR line 2, column 1: trailing ',' before ']'@2:1",
              placed_tokens("[1\n,\n]"));
}

TEST(JsonIn, SkipsValues)
{
    struct { std::string doc, steps, log; } cases[] = {
        {"{\"a\":{\"b\":[1,2,{\"c\":[]}],\"d\":\"x\"},\"e\":[[],[[]]],\"f\":3,\"g\":{}}",
         "nnsnnsnsnnsnn",
         "{ a: skip { e: [ skip [ f: skip 3 g: { skip { } END"},
        {"[1,[2,{\"a\":[3]}],4]", "nsn", "[ skip [ END"},
        {"[\"s\",1]", "nnsn", "[ \"s\" skip \"s\" 1"},     // a string: nothing to skip
        {"[{\"a\":[1 2]}]", "nns",
         "[ { skip ERROR line 1, column 10: expected ',' or ']', found '2'"},
        {"{\"a\":[1,", "nns", "{ a: skip ERROR line 1, column 9: the document ends early: "
                              "expected a value"},
        {"{\"a\":1}", "nnsss", "{ a: skip 1 skip 1 skip 1"},   // the member's value once
        {"1", "nns", "1 END skip END"},
    };
    for (const auto &c : cases) {
        Stream s(c.doc);
        std::string log;
        jin_open(&reader, s.f);
        for (char step : c.steps) {
            int kind = step == 'n' ? jin_next(&reader) : jin_skip(&reader);
            log += (log.empty() ? "" : " ") + std::string(step == 's' ? "skip " : "")
                   + token(&reader, kind);
        }
        EXPECT_EQ(c.log, log) << c.doc;
    }
}

TEST(JsonIn, SkipLeavesTheReaderAfterTheValue)
{
    Stream s("{\"a\":[1,{\"b\":2}],\n \"c\":true}");
    ASSERT_EQ(JIN_OBJECT, first_token(s));
    ASSERT_EQ(JIN_KEY, jin_next(&reader));
    EXPECT_EQ(JIN_ARRAY, jin_skip(&reader));
    EXPECT_EQ(1, reader.depth);
    ASSERT_EQ(JIN_KEY, jin_next(&reader));
    EXPECT_EQ("c", std::string(reader.text, reader.len));
    EXPECT_EQ(2L, jin_line(&reader));
    EXPECT_EQ(2L, jin_column(&reader));
}

TEST(JsonIn, CutAtEveryLength)
{
    const std::string doc = "{\r\n"
                            "  \"name\": \"caf\xC3\xA9 \\u00e9\\ud83d\\ude00\\n\",\r\n"
                            "  \"list\": [0, -12, 3.5e-2, 1E+3, true, false, null],\r\n"
                            "  \"deep\": {\"a\": [[], {}]}\n"
                            "}";
    ASSERT_EQ("{ name: \"caf\\xC3\\xA9 \\xC3\\xA9\\xF0\\x9F\\x98\\x80\\x0A\" list: [ 0 -12 "
              "~3.5e-2 1000 true false null ] deep: { a: [ [ ] { } ] } } END",
              tokens(doc));
    for (size_t n = 0; n < doc.size(); n++) {
        std::string cut = doc.substr(0, n);
        std::string all = tokens(cut);
        ASSERT_EQ(JIN_ERROR, reader.kind) << n << ": " << all;
        std::string message = reader.message;
        long line = jin_line(&reader), column = jin_column(&reader);
        size_t at = 0;   // the byte at line/column
        for (long l = 1; l < line; l++)
            at = cut.find('\n', at) + 1;
        at += (size_t)column - 1;
        if (message.find("unterminated string") != std::string::npos)
            EXPECT_EQ('"', cut[at]) << n << ": " << message;
        else
            EXPECT_EQ(cut.size(), at) << n << ": " << message;   // where the bytes end
        EXPECT_TRUE(message.find("the document ends early") != std::string::npos
                    || message.find("unterminated string") != std::string::npos)
            << n << ": " << message;
    }
}

TEST(JsonIn, EveryByteChanged)
{
    const std::string doc = "{\"a\":[1,-2.5e3,\"x\\u00e9\\ud83d\\ude00\xC3\xA9\",true,null],"
                            "\r\n\"b\":{\"c\":false}}";
    std::string wrong;
    for (size_t i = 0; i < doc.size(); i++)
        for (int b = 0; b < 256; b++) {
            std::string changed = doc;
            changed[i] = (char)b;
            std::string all = tokens(changed);
            bool ended = reader.kind == JIN_END;
            bool failed = reader.kind == JIN_ERROR
                          && std::string(reader.message).rfind("line ", 0) == 0;
            if (all.find(" HANG") != std::string::npos || (!ended && !failed))
                wrong += std::to_string(i) + "=" + std::to_string(b) + ": " + all + "\n";
        }
    EXPECT_EQ("", wrong);
}

namespace {

// A stream that gives `data` in pieces of at most `piece` bytes, then the
// end or, when `fails`, a read that fails with `error` in errno.
struct Source {
    std::string data;
    size_t piece;
    bool fails;
    int error;
    size_t at;
    bool over;            // it gave the end or the failure
    int reads_after;      // reads asked of it after that
};

ssize_t source_read(void *cookie, char *buf, size_t size)
{
    Source *s = (Source *)cookie;
    if (s->over)
        s->reads_after++;
    if (s->at == s->data.size()) {
        s->over = true;
        if (!s->fails)
            return 0;
        errno = s->error;
        return -1;
    }
    size_t n = std::min({size, s->piece, s->data.size() - s->at});
    memcpy(buf, s->data.data() + s->at, n);
    s->at += n;
    return (ssize_t)n;
}

FILE *open_source(Source *s)
{
    cookie_io_functions_t io = {source_read, nullptr, nullptr, nullptr};
    return fopencookie(s, "r", io);
}

} // namespace

TEST(JsonIn, ReadErrors)
{
    const std::string failed = "read error: "s + strerror(EIO);
    const std::string ones = "[" + repeat("1,", 3000);
    // An error of -1: the stream ends without a failure.
    struct { std::string data; size_t piece; int error; std::string tail; } cases[] = {
        {"", 4096, EIO, "ERROR line 1, column 1: " + failed},
        {"[1, 2", 4096, EIO, "[ 1 ERROR line 1, column 6: " + failed},   // 2 may go on
        {"[1]", 4096, EIO, "[ 1 ] ERROR line 1, column 4: " + failed},
        {"[1] \n", 2, EIO, "[ 1 ] ERROR line 2, column 1: " + failed},
        {"\"abc", 4096, EIO, "ERROR line 1, column 5: " + failed},
        {"[tr", 4096, EIO, "[ ERROR line 1, column 4: " + failed},
        {ones, 7, EIO, "1 ERROR line 1, column 6002: " + failed},
        {"[1", 4096, EACCES, "[ ERROR line 1, column 3: read error: "s + strerror(EACCES)},
        {"[1", 4096, 0, "[ ERROR line 1, column 3: " + failed},   // errno left at 0
        {"[1]", 4096, -1, "[ 1 ] END"},
        {ones + "1]", 7, -1, "1 1 ] END"},   // short pieces: the stream goes on
    };
    for (const auto &c : cases) {
        Source src = {c.data, c.piece, c.error >= 0, c.error, 0, false, 0};
        FILE *f = open_source(&src);
        ASSERT_NE(nullptr, f);
        std::string all = read_all(f, c.data.size() + 2);
        EXPECT_EQ(c.tail, all.substr(all.size() - std::min(all.size(), c.tail.size())))
            << c.data.substr(0, 20);
        int last = reader.kind;
        EXPECT_EQ(last, jin_next(&reader)) << "after the end, the same again";
        EXPECT_EQ(0, src.reads_after) << c.data.substr(0, 20);
        fclose(f);
    }
}

TEST(JsonIn, KeepsGivingTheEnd)
{
    Stream ok("[1] ");
    ASSERT_EQ(JIN_ARRAY, first_token(ok));
    EXPECT_EQ(JIN_NUMBER, jin_next(&reader));
    EXPECT_EQ(JIN_END_ARRAY, jin_next(&reader));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(JIN_END, jin_next(&reader));
    EXPECT_EQ(JIN_END, jin_skip(&reader));
    EXPECT_EQ(1L, jin_line(&reader));
    EXPECT_EQ(5L, jin_column(&reader));

    Stream bad("[1 x]");
    ASSERT_EQ(JIN_ARRAY, first_token(bad));
    EXPECT_EQ(JIN_NUMBER, jin_next(&reader));
    EXPECT_EQ(JIN_ERROR, jin_next(&reader));
    const std::string message = reader.message;
    EXPECT_EQ("line 1, column 4: expected ',' or ']', found 'x'", message);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(JIN_ERROR, jin_next(&reader));
    EXPECT_EQ(JIN_ERROR, jin_skip(&reader));
    EXPECT_EQ(message, reader.message);
    EXPECT_EQ(4L, jin_column(&reader));
}

TEST(JsonIn, ReadsFromWhereTheStreamStands)
{
    Stream s("HEAD[true]");
    ASSERT_EQ(0, fseek(s.f, 4, SEEK_SET));
    EXPECT_EQ("[ true ] END", read_all(s.f, 8));
}
