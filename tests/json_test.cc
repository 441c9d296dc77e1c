// The JSON export: its texts and escapes, its figures, and how a failure
// ends the document.  Tests/exports/check_exports.py validates every
// fixture's export against the schema and against the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

using namespace pb;
using namespace zt;

namespace {

// The export of `p` with every section but `keep` left out.
Output json_only(const Program &p, const std::string &keep)
{
    std::vector<std::string> args = {"--json"};
    for (const char *s : {"-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw"})
        if (keep != s)
            args.push_back(s);
    args.push_back(save_temp("json.p", p.build()));
    return run(args);
}

std::string head()
{
    return "{\n"
           "  \"format\": 1,\n"
           "  \"program\": \"zandrift\",\n"
           "  \"version\": \"" ZANDRIFT_VERSION "\",\n";
}

// A game with no tables, objects 1 and 2, location 1 and message 1.
Program texts_game()
{
    Program p;
    p.line(4310, msgs_line());
    p.line(5010, cat({{TK_PRINT}, str("SAY \"\"HI"), {NEWLINE, SEMI}, str("[X]")}));
    p.line(8010, print_str("#5 OFF"));
    p.num_var('O', 2);
    p.char_array2_codes('O', 4, {zx("\"A\""), {CH_A + INV, 12, 0, 67}});
    p.num_array('Q', {0, 1});
    return p;
}

// Where the first element of the array whose name byte is `name` lies:
// a character array's entry has 8 bytes before it.
unsigned first_row(const Program &p, uint8_t name)
{
    Bytes image = p.build();
    for (unsigned a = p.vars_start(); a < p.e_line(); a++)
        if (image[a - VERSN] == name)
            return a + 8;
    return 0;
}

}  // namespace

TEST(Json, FiguresOfAGameWithoutLine4100)
{
    Output r = json_only(texts_game(), "none");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(head() +
              "  \"game\": {\n"
              "    \"locations\": 0,\n"
              "    \"objects\": 2,\n"
              "    \"words\": 0,\n"
              "    \"messages\": 299,\n"
              "    \"message_base\": 5000,\n"
              "    \"carry\": 0,\n"
              "    \"carry_address\": null,\n"
              "    \"vocabulary_layout\": \"rows\",\n"
              "    \"vocabulary_address\": null,\n"
              "    \"connections_layout\": \"none\"\n"
              "  }\n"
              "}\n",
              r.out);
}

// A quote in a row is escaped, the pound sign is written as UTF-8 and an
// inverse run keeps its brackets; a code with no character of its own
// decodes as the character 64 below it (67 as the graphic c).
TEST(Json, ObjectTextsAreEscaped)
{
    Program p = texts_game();
    Output r = json_only(p, "-so");
    EXPECT_EQ(0, r.status);
    size_t from = r.out.find("\n  \"objects\": [") + 1;
    std::string objects = r.out.substr(from, r.out.find("  \"start_positions\"") - from);
    unsigned row = p.vars_start() + 6 + 8;   // after O: O$'s first row
    EXPECT_EQ("  \"objects\": [\n"
              "    {\n"
              "      \"number\": 1,\n"
              "      \"address\": " + std::to_string(row) + ",\n"
              "      \"text\": \"\\\"A\\\" \"\n"
              "    },\n"
              "    {\n"
              "      \"number\": 2,\n"
              "      \"address\": " + std::to_string(row + 4) + ",\n"
              "      \"text\": \"[A]\xC2\xA3 c\"\n"
              "    }\n"
              "  ],\n",
              objects);
}

// A BASIC line's text is as the listing writes it, on one line: the ""
// token in a string, a NEWLINE code inside the line as \n.
TEST(Json, LinesAsTheListingWritesThem)
{
    Program p = texts_game();
    Output r = json_only(p, "-sm");
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos,
              r.out.find("\"number\": 5010,\n"
                         "          \"address\": " + std::to_string(p.line_address(1)) + ",\n"
                         "          \"text\": \" PRINT \\\"SAY \\\"\\\"HI\\\"\\n;\\\"[X]\\\"\"\n"))
        << r.out;
}

// A failure closes what is open and ends the document with the message;
// the message goes to standard error as well.
TEST(Json, FailureEndsTheDocument)
{
    std::string game = save_temp("noc.p", full_game(false).build());
    Output r = run({"--json", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw", game});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
    const std::string tail = "\n"
                             "        ]\n"
                             "      }\n"
                             "    ]\n"
                             "  },\n"
                             "  \"failure\": \"Variable not found: C$()\"\n"
                             "}\n";
    ASSERT_GT(r.out.size(), tail.size());
    EXPECT_EQ(tail, r.out.substr(r.out.size() - tail.size()));
    EXPECT_EQ(std::string::npos, r.out.find("\"process\""));

    r = run({"--json", save_temp("empty.p", {})});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(head() + "  \"failure\": \"Cannot find BASIC line 4310\"\n}\n", r.out);
}

// The moves the map draws: each GOTO of a row with the place its ATs name
// (null: anywhere) and the row's other conditions.  Left out with the
// tables.
TEST(Json, MovesOfTheTables)
{
    Program p = texts_game();
    p.char_array2('A', 14, {"0100A05E01.K06", "0200.K07"});
    p.char_array2('C', 13, {"A05F02A05.K07"});
    Output r = json_only(p, "-sc");
    EXPECT_EQ(0, r.status) << r.err;
    unsigned a = first_row(p, 192 | 6), c = first_row(p, 192 | 8);
    auto at = [](unsigned address) { return std::to_string(address); };
    auto condition = [&](unsigned address, const char *code, const char *keyword) {
        return "        {\n"
               "          \"address\": " + at(address) + ",\n"
               "          \"code\": \"" + code + "\",\n"
               "          \"keyword\": \"" + keyword + "\",\n"
               "          \"operands\": [\n"
               "            {\n"
               "              \"value\": " + (code[0] == 'E' ? "1" : "2") + ",\n"
               "              \"names\": \"counter\"\n"
               "            }\n"
               "          ]\n"
               "        }\n";
    };
    size_t from = r.out.find("  \"moves\": [");
    ASSERT_NE(std::string::npos, from) << r.out;
    EXPECT_EQ("  \"moves\": [\n"
              "    {\n"
              "      \"table\": \"response\",\n"
              "      \"row\": 1,\n"
              "      \"address\": " + at(a + 11) + ",\n"
              "      \"from\": 5,\n"
              "      \"to\": 6,\n"
              "      \"conditions\": [\n" + condition(a + 7, "E", "NOTZERO") +
              "      ]\n"
              "    },\n"
              "    {\n"
              "      \"table\": \"response\",\n"
              "      \"row\": 2,\n"
              "      \"address\": " + at(a + 14 + 5) + ",\n"
              "      \"from\": null,\n"
              "      \"to\": 7,\n"
              "      \"conditions\": []\n"
              "    },\n"
              "    {\n"
              "      \"table\": \"process\",\n"
              "      \"row\": 1,\n"
              "      \"address\": " + at(c + 10) + ",\n"
              "      \"from\": 5,\n"
              "      \"to\": 7,\n"
              "      \"conditions\": [\n" + condition(c + 3, "F", "ZERO") +
              "      ]\n"
              "    }\n"
              "  ]\n"
              "}\n",
              r.out.substr(from));
    EXPECT_EQ(std::string::npos, json_only(p, "none").out.find("\"moves\""));
}

TEST(Json, LongOptions)
{
    std::string game = save_temp("full.p", full_game().build());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--jsn", game}, 1, "Unknown option: --jsn\n"},
        {{"--JSON", game}, 1, "Unknown option: --JSON\n"},   // long options keep their case
        {{"--json=1", game}, 1, "Unknown option: --json=1\n"},
        {{"--json", "--dot", game}, 1, "--dot cannot be combined with --json\n"},
        {{"--dot", game, "--json"}, 1, "--json cannot be combined with --dot\n"},
        {{"--json", game, "--json"}, 0, ""},
        {{"--", game}, 1, "Unknown option: --\n"},
    };
    for (const Case &c : cases) {
        Output r = run(c.args);
        EXPECT_EQ(c.status, r.status) << c.args[0];
        EXPECT_EQ(c.err, r.err) << c.args[0];
    }
}
