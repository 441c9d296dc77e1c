// "The Stopped Clock": the bundled example game in the other layouts.
//
// The clock of Marrowick has stopped at ten to twelve.  Climb the tower,
// grease the wheels, wind the clock and ring the bell at noon.  Six
// locations whose exits are M$(6,4,2), one destination per direction (words
// 1 to 4: north, south, up, down); five objects; messages from line 8500,
// above the locations; no line 4100, so no carrying capacity.  V$ is a
// plain string, so the vocabulary is the packed block at the end of the
// program: twenty 5-byte entries (four codes, then the word number), five to
// a group, each group the body of a REM line.  The 6 bytes after a group are
// then that line's NEWLINE, the next line's four head bytes and its REM.
// Line 1, a REM, carries the block's size at 16525 and the group size at
// 16531.
#ifndef ZANDRIFT_TOOLS_TOWER_GAME_H
#define ZANDRIFT_TOOLS_TOWER_GAME_H

#include <stdexcept>

#include "pbuilder.h"

namespace examples {

namespace tower {

using namespace pb;

const uint8_t TIMES = 23;           // *
const unsigned GROUP = 5;           // entries per group: the byte at 16531
const unsigned VOC_LINE = 9990;     // first line of the block
const unsigned ENTRY = 5;
const unsigned GAP = 6;             // NEWLINE, line head, REM

struct word {
    const char *text;   // four characters
    uint8_t number;
};

inline std::vector<word> vocabulary()
{
    return {
        {"NORT", 1}, {"N   ", 1}, {"SOUT", 2}, {"S   ", 2}, {"UP  ", 3},
        {"U   ", 3}, {"DOWN", 4}, {"D   ", 4}, {"GET ", 5}, {"TAKE", 5},
        {"DROP", 6}, {"WIND", 7}, {"GREA", 8}, {"TIE ", 9}, {"PULL", 10},
        {"RING", 10}, {"ROPE", 11}, {"CRAN", 12}, {"PIGE", 13}, {"INVE", 14},
    };
}

// Whole groups only: a short last group would leave its NEWLINE below the
// display file, where the walk would read it as one more entry.
inline unsigned groups()
{
    return (unsigned)(vocabulary().size() / GROUP);
}

// From the first entry to the display file: every group and gap but the
// last gap, of which only the NEWLINE lies before the display file.
inline unsigned block_size()
{
    return groups() * (GROUP * ENTRY + GAP) - (GAP - 1);
}

inline void engine(Program &p)
{
    unsigned size = block_size();
    // REM, then 11 codes, then the size at 16525, then 4 codes, then the
    // group size at 16531.
    p.line(1, cat({{TK_REM}, zx("TOWER CLOCK"),
                   {(uint8_t)(size & 0xFF), (uint8_t)(size >> 8)},
                   zx("WORD"), {(uint8_t)GROUP}}));
    p.line(10, cat({{TK_LET}, zx("R="), number(1)}));
    p.line(20, cat({{TK_GOSUB}, number(8000), {PLUS}, number(10), {TIMES},
                    zx("R")}));
    p.line(100, print_str("WHAT SHALL I DO NOW?"));
    p.line(110, cat({{TK_INPUT}, zx("V$")}));
    p.line(200, print_str("PARDON?"));
    p.line(210, cat({{TK_GOTO}, number(100)}));
    p.line(300, print_str("YOU CANNOT GO THAT WAY."));
    p.line(310, cat({{TK_GOTO}, number(100)}));
    p.line(400, cat({print_str("YOU HAVE:"), {SEMI}}));
    p.line(500, cat({print_str("YOU SCORED "), {SEMI}, zx("S"), {SEMI},
                     str(" OUT OF 2.")}));
    p.line(4310, cat({{TK_GOSUB}, number(8500), {PLUS}, number(10), {TIMES},
                      zx("M")}));
    p.line(4320, {TK_RETURN});
}

inline void locations(Program &p)
{
    p.line(8010, print_str("YOU ARE IN THE MARKET SQUARE OF MARROWICK."));
    p.line(8011, print_str("THE TOWN CLOCK HAS STOPPED AT TEN TO TWELVE."));
    p.line(8012, {TK_RETURN});
    p.line(8020, cat({print_str("YOU ARE IN THE PORCH OF THE CLOCK TOWER."),
                      {COMMA}, str("A STAIR WINDS UPWARDS.")}));
    p.line(8021, {TK_RETURN});
    p.line(8030, cat({print_str("YOU ARE ON THE WINDING STAIR."), {SEMI},
                      str("PIGEONS COO IN THE GLOOM.")}));
    p.line(8031, {TK_RETURN});
    p.line(8040, print_str("YOU ARE IN THE CLOCK CHAMBER AMONG BRASS WHEELS."));
    p.line(8041, print_str("A LOW HATCH OPENS TO THE NORTH."));
    p.line(8042, {TK_RETURN});
    p.line(8050, cat({print_str("YOU ARE IN THE BELL LOFT."), {SEMI},
                      str("THE GREAT BELL HANGS SILENT.")}));
    p.line(8051, {TK_RETURN});
    p.line(8060, print_str("YOU ARE ON A LEDGE BEHIND THE CLOCK FACE."));
    p.line(8061, print_str("THE SQUARE IS FAR BELOW."));
    p.line(8062, {TK_RETURN});
}

inline void messages(Program &p)
{
    p.line(8510, print_str("YOU WORK GREASE INTO THE TEETH OF THE WHEELS."));
    p.line(8511, {TK_RETURN});
    p.line(8520, print_str("THE CRANK TURNS, AND THE CLOCK TICKS AGAIN."));
    p.line(8521, {TK_RETURN});
    p.line(8530, print_str("THE WHEELS ARE RUSTED FAST."));
    p.line(8531, {TK_RETURN});
    p.line(8540, print_str("YOU TIE THE ROPE TO THE CLAPPER OF THE BELL."));
    p.line(8541, {TK_RETURN});
    p.line(8550, cat({print_str("AS THE HANDS REACH TWELVE YOU PULL THE ROPE."),
                      {SEMI}, str("BONG. BONG. BONG.")}));
    p.line(8551, print_str("MARROWICK HAS ITS CLOCK BACK."));
    p.line(8552, {TK_RETURN});
    p.line(8560, print_str("THE BELL BOOMS, BUT THE CLOCK STILL SAYS TEN TO."));
    p.line(8561, {TK_RETURN});
    p.line(8570, print_str("THE PIGEON FLAPS OUT OF REACH."));
    p.line(8571, {TK_RETURN});
    p.line(8580, print_str("A PIGEON COOS SOFTLY."));
    p.line(8581, {TK_RETURN});
    p.line(8590, cat({print_str("THE CLOCK OF MARROWICK HAS STOPPED."), {SEMI},
                      str("MAKE IT STRIKE TWELVE AGAIN.")}));
    p.line(8591, {TK_RETURN});
}

// The packed block, one group a REM line, ending at the display file.
inline void block(Program &p)
{
    std::vector<word> words = vocabulary();
    if (words.size() % GROUP != 0)
        throw std::logic_error("the packed block must hold whole groups");
    unsigned first = p.prog_end() + 5;   // after the line head and REM
    for (unsigned g = 0; g < groups(); g++) {
        Bytes body = {TK_REM};
        for (unsigned k = 0; k < GROUP; k++) {
            const word &w = words[g * GROUP + k];
            body = cat({body, zx(w.text), {w.number}});
        }
        p.line(VOC_LINE + g, body);
    }
    if (p.prog_end() - first != block_size())
        throw std::logic_error("the packed block's size is not in line 1");
}

inline void variables(Program &p)
{
    p.num_var('R', 1);
    p.str_var('V', "RING");
    p.char_array2('A', 21, {
        "0800A04D02F01.E01D01M",   // GREASE the wheels
        "0700A04D01E01.E02D02M",   // WIND, greased: the clock goes
        "0700A04D01F01.D03M",      // WIND, rusted
        "0911A05D04.H04D04M",      // TIE ROPE to the bell
        "1000A05B05E02.D05S72Q",   // RING at noon: won
        "1000A05B05F02.D06M",      // RING too early
        "0513B03.D07M",            // GET PIGEON
        "0500.S70",                // GET
        "0600.S71",                // DROP
        "1400.A",                  // INVENTORY
    });
    p.char_array2('C', 13, {
        "A01F03.D09E03",   // the story, once
        "A03B03H25.D08",   // a pigeon coos
    });
    p.char_array2('O', 23, {
        "AN IRON WINDING CRANK",
        "A POT OF GREASE",
        "A FAT PIGEON",
        "A COIL OF ROPE",
        "A ROPE TIED TO THE BELL",
    });
    p.num_array('Q', {6, 2, 3, 1, 0});
    p.num_var('O', 5);
    // Destinations to the north, south, up and down.
    p.char_array3('M', 6, 4, 2, {
        "2 ", "  ", "  ", "  ",    // square: N porch
        "  ", "01", "03", "  ",    // porch: S square, U stair
        "  ", "  ", " 4", "02",    // stair: U chamber, D porch
        "06", "  ", "05", "03",    // chamber: N ledge, U loft, D stair
        "  ", "  ", "  ", "04",    // loft: D chamber
        "  ", "04", "  ", "00",    // ledge: S chamber
    });
    p.char_array2('T', 4, {"1201", "0802", "1303", "1104", "1105"});
    p.num_var('M', 0);
    p.num_var('S', 0);
}

} // namespace tower

inline pb::Program tower_game()
{
    pb::Program p;
    tower::engine(p);
    tower::locations(p);
    tower::messages(p);
    tower::block(p);
    tower::variables(p);
    pb::Bytes b = p.build();
    unsigned at = pb::VOC_SIZE - pb::VERSN;
    if (b[at] + 256u * b[at + 1] != tower::block_size()
        || b[pb::VOC_GROUP - pb::VERSN] != tower::GROUP)
        throw std::logic_error("line 1 does not hold the block's figures");
    return p;
}

} // namespace examples

#endif
