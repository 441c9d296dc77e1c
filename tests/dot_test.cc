// The map: nodes for described locations, edges for exits, labels escaped
// and cut, and a failure shown in the graph.  check_exports.py has
// Graphviz lay out the map of every fixture.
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

// Locations 1 and 2 with text (2 beginning with a RETURN line and a long
// text with the "" token in it, cut after 32 characters), 3 without;
// object 1 starts in 2.
Program map_game(const std::vector<std::string> &exits = {"01020203", "0301", ""})
{
    Program p;
    p.line(4310, msgs_line());
    p.line(8010, cat({{TK_PRINT}, str("HALL"), {SEMI}, str("MORE")}));
    p.line(8020, {TK_RETURN});
    p.line(8021, cat({{TK_PRINT}, zx("\"A "), {TK_QQ}, zx(" B THAT GOES ON FOR LONGER THAN A LABEL\"")}));
    p.num_var('O', 1);
    p.char_array2('O', 6, {"LAMP"});
    p.num_array('Q', {2});
    p.char_array2('M', 8, exits);
    p.char_array2('V', 6, {"01NORTH", "02UP", "03IN"});
    return p;
}

}  // namespace

TEST(Dot, NodesEdgesAndLabels)
{
    Output r = run({"--dot", save_temp("map.p", map_game().build())});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(GRAPH_HEAD +
              "  \"1\" [label=\"1\\nHALL\"];\n"
              "  \"2\" [label=\"2\\nA  \\\"\\\"  B THAT GOES ON FOR LONGER...\\nLAMP\"];\n"
              "  \"1\" -> \"2\" [label=\"NORT\"];\n"
              "  \"3\" [label=\"3\", style=dashed];\n"
              "  \"1\" -> \"3\" [label=\"UP\"];\n"
              "  \"2\" -> \"1\" [label=\"IN\"];\n"
              "}\n",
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
