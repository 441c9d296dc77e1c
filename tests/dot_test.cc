// The map: nodes for described locations labelled with their first
// sentence, edges for exits and for the moves of the tables' rows, a
// legend, labels escaped and wrapped, and a failure shown in the graph.
// check_exports.py has Graphviz lay out the map of every fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

using namespace pb;
using namespace zt;

namespace {

const std::string GRAPH_HEAD =
    "digraph map {\n"
    "  node [shape=box, fontname=\"Helvetica\"];\n"
    "  edge [fontname=\"Helvetica\", fontsize=10];\n";

const std::string LEGEND =
    "  subgraph cluster_legend {\n"
    "    label=\"Legend\";\n"
    "    fontname=\"Helvetica\";\n"
    "    node [shape=point];\n"
    "    edge [minlen=2];\n"
    "    {rank=same; \"legend 1\" -> \"legend 2\" [label=\"exit\"];}\n"
    "    {rank=same; \"legend 3\" -> \"legend 4\" [style=dashed, label=\"GOTO of a table row\"];}\n"
    "    \"legend 5\" [label=\"no description\", shape=box, style=dashed];\n"
    "  }\n"
    "}\n";

// Locations 1 and 2 with text (2's with the "" token in it and longer
// than a label's line), 3 without; object 1 starts in 2.  The tables make
// no moves unless given rows.
Program map_game(const std::vector<std::string> &exits = {"01020203", "0301", ""},
                 const std::vector<std::string> &response = {""},
                 const std::vector<std::string> &process = {""})
{
    Program p;
    p.line(4310, msgs_line());
    p.line(8010, cat({{TK_PRINT}, str("HALL"), {SEMI}, str("MORE")}));
    p.line(8020, cat({{TK_PRINT}, zx("\"A "), {TK_QQ}, zx(" B THAT GOES ON FOR LONGER THAN A LABEL\"")}));
    p.num_var('O', 1);
    p.char_array2('O', 6, {"LAMP"});
    p.num_array('Q', {2});
    p.char_array2('M', 8, exits);
    p.char_array2('V', 6, {"01NORTH", "02UP", "03IN"});
    p.char_array2('A', 20, response);
    p.char_array2('C', 16, process);
    return p;
}

const std::string NODES =
    "  \"1\" [label=\"1\\nHALL\"];\n"
    "  \"2\" [label=\"2\\nA \\\" B THAT GOES ON FOR LONGER\\nTHAN A LABEL\\nLAMP\"];\n";

// The label of location 1 when its lines are `lines`.
std::string label_of(const std::vector<Bytes> &lines)
{
    Program p;
    p.line(4310, msgs_line());
    for (size_t k = 0; k < lines.size(); k++)
        p.line(8010 + (unsigned)k, lines[k]);
    p.num_var('O', 0);
    p.char_array2('M', 4, {""});
    p.char_array2('V', 6, {"01NORTH"});
    p.char_array2('A', 4, {""});
    p.char_array2('C', 4, {""});
    Output r = run({"--dot", save_temp("label.p", p.build())});
    EXPECT_EQ(0, r.status) << r.err;
    size_t at = r.out.find("  \"1\" [label=\"");
    size_t end = r.out.find("\"];\n", at);
    if (at == std::string::npos || end == std::string::npos)
        return "no node: " + r.out;
    at += 14;
    return r.out.substr(at, end - at);
}

}  // namespace

TEST(Dot, NodesEdgesAndLabels)
{
    Output r = run({"--dot", save_temp("map.p", map_game().build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(GRAPH_HEAD + NODES +
              "  \"1\" -> \"2\" [label=\"NORT\"];\n"
              "  \"3\" [label=\"3\", style=dashed];\n"
              "  \"1\" -> \"3\" [label=\"UP\"];\n"
              "  \"2\" -> \"1\" [label=\"IN\"];\n" +
              LEGEND,
              r.out);
}

// A label: the location's number, then its first sentence, wrapped and
// never cut, then the objects that start there.
TEST(Dot, FirstSentenceInTheLabel)
{
    struct Case {
        std::vector<Bytes> lines;
        const char *label;
    } cases[] = {
        {{print_str("IN A HUT. IT IS DARK.")}, "1\\nIN A HUT."},
        {{print_str("WHERE? HERE.")}, "1\\nWHERE?"},
        {{print_str("[DARK.] LIGHT.")}, "1\\n[DARK.]"},                   // inverse video: closed
        {{cat({{TK_PRINT}, str("IN A"), {SEMI}, str(" HUT."), {SEMI}, str("OUT.")})},
         "1\\nIN A HUT."},                                                  // ";" joins literals
        {{cat({{TK_PRINT}, str("IN A"), {COMMA}, str("HUT.")})}, "1\\nIN A HUT."},
        {{cat({{TK_PRINT}, str("NO END"), {SEMI}, str("SECOND")})}, "1\\nNO END"},  // the first whole
        {{cat({{TK_PRINT}, zx("\"HE SAID \"\"HI\"\"\"")})}, "1\\nHE SAID \\\"HI\\\""},
        {{cat({{TK_PRINT}, zx("\"SAY "), {TK_QQ}, zx("X"), {TK_QQ}, zx(".\"")})},
         "1\\nSAY \\\"X\\\"."},
        {{cat({{TK_PRINT}, str("A POUND # COIN.")})}, "1\\nA POUND \xC2\xA3 COIN."},
        {{{TK_CLS}, print_str("AFTER CLS.")}, "1\\nAFTER CLS."},          // the first PRINT line
        {{{TK_RETURN}}, "1"},                                               // no text at all
        {{cat({{TK_PRINT}, {TK_AT}, number(0), {COMMA}, number(0), {SEMI}, str("AT TOP.")})},
         "1\\nAT TOP."},
        {{print_str("YOU ARE IN A VERY LONG HALL WITH MANY DOORS AND A CLOCK.")},
         "1\\nYOU ARE IN A VERY LONG HALL\\nWITH MANY DOORS AND A CLOCK."},   // a line ends past 26
        {{print_str("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ.")},
         "1\\nABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN\\nOPQRSTUVWXYZ."},     // or within a word at 40
        {{print_str("  SPACED   OUT  .")}, "1\\nSPACED OUT ."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.label, label_of(c.lines));
    }
}

// Each move of a table row is a dashed edge: from its AT's location, or
// from the one "anywhere" node; labelled with a Response row's words
// ("_" for none, "W004" for one the vocabulary lacks) and its other
// conditions, or a Process row's conditions ("always" for none).  A place
// without a description is drawn bare.
TEST(Dot, MovesOfTheTables)
{
    Program p = map_game({"", "", ""}, {"0100A01B01D01.K02", "0400.K03", "0000A09.K01"},
                         {"A02.K01", "A02F03.K02", "E01.K01"});
    Output r = run({"--dot", save_temp("moves.p", p.build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(GRAPH_HEAD + NODES +
              "  \"1\" -> \"2\" [style=dashed, label=\"NORT / PRESENT 1, CARRIED 1\"];\n"
              "  \"anywhere\" [label=\"anywhere\", shape=ellipse, style=dotted];\n"
              "  \"3\" [label=\"3\", style=dashed];\n"
              "  \"anywhere\" -> \"3\" [style=dashed, label=\"W004\"];\n"
              "  \"9\" [label=\"9\", style=dashed];\n"
              "  \"9\" -> \"1\" [style=dashed, label=\"_\"];\n"
              "  \"2\" -> \"1\" [style=dashed, label=\"always\"];\n"
              "  \"2\" -> \"2\" [style=dashed, label=\"ZERO 3\"];\n"
              "  \"anywhere\" -> \"1\" [style=dashed, label=\"NOTZERO 1\"];\n" +
              LEGEND,
              r.out);
}

// A location without text that has exits is drawn bare, as a destination
// without text is, not as a plain box.
TEST(Dot, ExitsFromALocationWithoutText)
{
    Program p = map_game({"0102", "", "0101"});   // now 3 leads to 1
    Output r = run({"--dot", save_temp("map.p", p.build())});
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("  \"3\" [label=\"3\", style=dashed];\n"
                                            "  \"3\" -> \"1\" [label=\"NORT\"];\n"))
        << r.out;
}

// A failure after the nodes: the graph is closed, and shows the message.
TEST(Dot, FailureEndsTheGraph)
{
    Program bad;
    bad.line(4310, msgs_line());
    bad.line(8010, print_str("HALL"));
    bad.num_var('O', 0);
    bad.char_array2('M', 4, {"0101"});
    bad.char_array('V', {1, 1, 6}, {});   // a V$ no word can be read from
    Output r = run({"--dot", save_temp("badmap.p", bad.build())});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Unexpected array layout: V$()\n", r.err);
    EXPECT_EQ(GRAPH_HEAD +
              "  \"1\" [label=\"1\\nHALL\"];\n"
              "  \"failure\" [shape=note, color=red, label=\"Unexpected array layout: V$()\"];\n"
              "}\n",
              r.out);
}

// The moves need both tables: without C$ the map ends after the moves of
// A$, with the message.
TEST(Dot, FailureInTheTables)
{
    Program p;
    p.line(4310, msgs_line());
    p.line(8010, print_str("HALL"));
    p.num_var('O', 0);
    p.char_array2('M', 4, {""});
    p.char_array2('V', 6, {"01NORTH"});
    p.char_array2('A', 12, {"0100A01.K01"});
    Output r = run({"--dot", save_temp("notables.p", p.build())});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
    EXPECT_EQ(GRAPH_HEAD +
              "  \"1\" [label=\"1\\nHALL\"];\n"
              "  \"1\" -> \"1\" [style=dashed, label=\"NORT\"];\n"
              "  \"failure\" [shape=note, color=red, label=\"Variable not found: C$()\"];\n"
              "}\n",
              r.out);
}
