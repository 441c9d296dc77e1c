// The fuzz targets' checkers of the exports' forms: what they take and what
// they refuse.  A checker that took everything would blind the fuzzer.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/fuzz_support.h"

namespace {

struct json_case {
    const char *text;
    bool one;              // one JSON object and nothing else
    const char *failure;   // its member "failure", decoded
};

const json_case JSON_CASES[] = {
    {"{}\n", true, ""},
    {"{\n  \"format\": 1,\n  \"failure\": \"Cannot find BASIC line 4310\"\n}\n", true,
     "Cannot find BASIC line 4310"},
    {"{\"failure\": \"a \\\"b\\\" \\\\ \\u0041\\u00a3\\n\"}", true, "a \"b\" \\ A\xc2\xa3\n"},
    {"{\"game\": {\"failure\": \"not the document's\"}}", true, ""},   // not at the top
    {"{\"a\": [1, -2, 0, true, false, null, \"\xc2\xa3\"], \"b\": {}}", true, ""},
    {"", false, ""},
    {"[]", false, ""},                      // not an object
    {"{\"a\": 1}{}", false, ""},            // two documents
    {"{\"a\": 1,}", false, ""},             // a comma before the end
    {"{\"a\": 1", false, ""},               // cut off
    {"{\"a\": \"x\ty\"}", false, ""},       // a control code unescaped
    {"{\"a\": \"\\x41\"}", false, ""},      // no such escape
    {"{\"a\": \"\\u00g1\"}", false, ""},    // not four hexadecimal digits
    {"{\"a\": \"\xa3\"}", false, ""},       // a byte that is no UTF-8
    {"{\"a\": \"\xc2\"}", false, ""},       // a UTF-8 sequence cut off
    {"{\"a\": 01}", false, ""},             // a leading zero
    {"{\"a\": -}", false, ""},              // a sign and no digits
    {"{\"a\" 1}", false, ""},               // no colon
    {"{a: 1}", false, ""},                  // a key not quoted
};

TEST(FuzzSupport, JsonDocuments)
{
    for (const json_case &c : JSON_CASES) {
        std::string failure = "left over";
        EXPECT_EQ(c.one, fz::json_document(c.text, &failure)) << c.text;
        EXPECT_EQ(c.failure, failure) << c.text;
    }
}

struct dot_case {
    const char *text;
    bool one;   // one digraph
};

const dot_case DOT_CASES[] = {
    {"digraph map {\n}\n", true},
    {"digraph map {\n  node [shape=box, fontname=\"Helvetica\"];\n"
     "  \"1\" [label=\"1\\nA \\\"JETTY\\\"\"];\n  \"1\" -> \"2\" [label=\"EAST\"];\n"
     "  \"failure\" [shape=note, color=red, label=\"Cannot find BASIC line 4310\"];\n}\n", true},
    {"digraph map {\n  subgraph s { \"1\"; }\n}\n", true},
    {"graph map {\n}\n", false},                           // not directed
    {"digraph map {\n", false},                            // never ended
    {"digraph map {\n}\n}\n", false},                      // ended twice
    {"digraph map {\n  \"1\" [label=\"A\nB\"];\n}\n", false},   // a string over two lines
    {"digraph map {\n  \"1\" [label=\"A];\n}\n", false},   // a string not ended
    {"digraph map {\n  \"1\" [label=\"A\";\n}\n", false},  // a bracket not closed
    {"digraph map {\n  \"1\" [label=[\"A\"]];\n}\n", false},   // brackets inside brackets
    {"digraph map {\n  \"1\" - \"2\";\n}\n", false},       // no arrow
    {"digraph map {\n  \"1\" <b>;\n}\n", false},           // a character DOT does not have
};

TEST(FuzzSupport, DotDocuments)
{
    for (const dot_case &c : DOT_CASES)
        EXPECT_EQ(c.one, fz::dot_document(c.text)) << c.text;
}

TEST(FuzzSupport, LastMessage)
{
    EXPECT_EQ("", fz::last_message(""));
    EXPECT_EQ("Cannot find BASIC line 4310", fz::last_message("Cannot find BASIC line 4310\n"));
    EXPECT_EQ("Variable not found: O",
              fz::last_message("Floating-point parser can't handle this\nVariable not found: O\n"));
    EXPECT_EQ("cut off", fz::last_message("first\ncut off"));
}

}  // namespace
