// The moves that the tables' rows make: each GOTO, from the place the ATs
// of its row name or from anywhere, with the row's other conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "game/moves.h"

using namespace pb;
using namespace zt;

namespace {

// A game with the Response rows `a` and the Process rows `c`.
Program tables(const std::vector<std::string> &a, const std::vector<std::string> &c = {""})
{
    size_t wa = 1, wc = 1;
    for (const std::string &r : a)
        wa = std::max(wa, r.size());
    for (const std::string &r : c)
        wc = std::max(wc, r.size());
    Program p;
    p.line(4310, msgs_line());
    p.num_var('O', 0);
    p.char_array2('A', (unsigned)wa, a);
    p.char_array2('C', (unsigned)wc, c);
    return p;
}

// Every move, as "A1 5>6 E1" (table, row, from or * for anywhere, to, and
// the other conditions' letters and operands), joined by "; ".
std::string moves_of(const Program &p, Output *r = nullptr)
{
    std::string all;
    Output out = routine(p, [&] {
        struct move_cursor c;
        struct move m;
        struct item it;
        moves_first(&c);
        while (moves_next(&c, &m)) {
            all += all.empty() ? "" : "; ";
            all += std::string(1, (char)m.table) + std::to_string(m.row) + " " +
                   (m.anywhere ? "*" : std::to_string(m.from)) + ">" + std::to_string(m.to);
            while (move_conditions_next(&m, &it))
                all += " " + std::string(1, (char)it.letter) + std::to_string(it.n);
        }
    });
    if (r)
        *r = out;
    return all;
}

}  // namespace

TEST(Moves, EachGotoFromItsPlace)
{
    struct Case {
        std::vector<std::string> response, process;
        const char *moves;
    } cases[] = {
        {{"0100A05E01.K06"}, {""}, "A1 5>6 E1"},
        {{"0100E01B02.K06"}, {""}, "A1 *>6 E1 B2"},            // no AT: from anywhere
        {{"0100A05A07.K06"}, {""}, ""},                        // at two places: never
        {{"0100A05E01A05.K06"}, {""}, "A1 5>6 E1"},            // one place, named twice
        {{"0100A05.D01K06K07"}, {""}, "A1 5>6; A1 5>7"},       // each GOTO
        {{"0100A05Z.K06"}, {""}, "A1 5>6 Z0"},                 // no code: a condition all the same
        {{"0100K06.L"}, {""}, ""},                             // K is no condition
        {{"0100.A05K06"}, {""}, "A1 *>6"},                     // A is INVEN among the actions
        {{"0100A05 K06"}, {""}, ""},                           // a space ends the row
        {{"0100A05.K-3"}, {""}, "A1 5>-3"},
        {{"0100A05.K06", "0100A05.K06", "0200A05.K06"}, {""},   // a repeated row moves once
         "A1 5>6; A3 5>6"},
        {{""}, {"A02.K03", ".K04", "F01.K05"}, "C1 2>3; C2 *>4; C3 *>5 F1"},
        {{"0100A01.K02"}, {"A03.K04"}, "A1 1>2; C1 3>4"},        // both tables, A$ first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_EQ(c.moves, moves_of(tables(c.response, c.process)));
    }
}

// A GOTO that the row's end cuts off moves nowhere; the row's width is its
// text's.
TEST(Moves, CutGotoIsNoMove)
{
    EXPECT_EQ("", moves_of(tables({"0100A05.D01K0"})));
    EXPECT_EQ("A1 5>7", moves_of(tables({"0100A05.K07K0"})));
}

// Without C$ the walk fails when it reaches it, after the moves of A$.
TEST(Moves, MissingProcessTable)
{
    Program p;
    p.line(4310, msgs_line());
    p.num_var('O', 0);
    p.char_array2('A', 11, {"0100A05.K06"});
    Output r;
    EXPECT_EQ("A1 5>6", moves_of(p, &r));
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Variable not found: C$()\n", r.err);
}
