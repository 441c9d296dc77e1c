// "The Dark Beacon": the bundled example game in the row layouts.
//
// The keeper of the Skerrow light has vanished, a storm is rising and a ship
// is due.  Find the key and a lantern, climb the tower, fill the beacon with
// oil and light it.  Eight locations with their exits in M$(8,16), ten
// objects (four not created at the start), twenty words with synonyms in
// V$(36,6), both condition tables with every condition and action code,
// thirteen messages from line 5000, system messages below them and a
// carrying capacity of 6 in line 4100.
#ifndef ZANDRIFT_TOOLS_DEMO_GAME_H
#define ZANDRIFT_TOOLS_DEMO_GAME_H

#include "pbuilder.h"

namespace examples {

namespace demo {

using namespace pb;

const uint8_t TK_GE = 220;      // >=
const uint8_t TK_RUN = 247;
const uint8_t INKEY = 65;       // INKEY$
const uint8_t TIMES = 23;       // *

// PRINT "a";"b" ... with `sep` between the literals.
inline Bytes prints(std::initializer_list<std::string> texts, uint8_t sep)
{
    Bytes b = {TK_PRINT};
    bool first = true;
    for (const std::string &t : texts) {
        if (!first)
            b.push_back(sep);
        b = cat({b, str(t)});
        first = false;
    }
    return b;
}

inline void engine(Program &p)
{
    p.line(10, cat({{TK_REM}, zx("THE DARK BEACON")}));
    p.line(20, cat({{TK_LET}, zx("R="), number(1)}));
    p.line(30, cat({{TK_GOSUB}, number(8000), {PLUS}, number(10), {TIMES},
                    zx("R")}));
    p.line(100, cat({{TK_PRINT, TK_AT}, number(21), {COMMA}, number(0),
                     {SEMI}, str("WHAT NOW?")}));
    p.line(110, cat({{TK_INPUT}, zx("I$")}));
    p.line(120, {TK_CLS});
    p.line(200, print_str("I DO NOT UNDERSTAND."));
    p.line(210, cat({{TK_GOTO}, number(100)}));
    p.line(300, print_str("YOU CANNOT GO THAT WAY."));
    p.line(310, cat({{TK_GOTO}, number(100)}));
    p.line(400, cat({{TK_PRINT, COMMA, COMMA}, str("YOU ARE CARRYING:")}));
    p.line(500, print_str("NOTHING AT ALL."));
    p.line(600, print_str("YOU CANNOT CARRY ANY MORE."));
    p.line(700, cat({print_str("YOU HAVE SCORED "), {SEMI}, zx("S"), {TIMES},
                     number(25), {SEMI}, str(" PER CENT.")}));
    p.line(800, print_str("ANOTHER GAME? (Y OR N)"));
    p.line(810, cat({{TK_IF, INKEY, EQUALS}, str("Y"), {TK_THEN, TK_RUN}}));
    p.line(820, {TK_STOP});
    // The capacity's number starts 18 bytes into the line.
    p.line(4100, cat({{TK_IF}, zx("NUMCARRIED"), {TK_GE}, number(6),
                      {TK_THEN, TK_GOTO}, number(600)}));
    // The message base's number starts 10 bytes into the line.
    p.line(4310, cat({{TK_GOSUB}, number(5000), {PLUS}, number(10), {TIMES},
                      zx("M")}));
    p.line(4320, {TK_RETURN});
}

inline void messages(Program &p)
{
    p.line(5010, prints({"THE KEEPER HAS VANISHED AND THE BEACON IS DARK.",
                         "A STORM IS RISING AND A SHIP IS DUE TONIGHT."},
                        SEMI));
    p.line(5011, print_str("LIGHT THE BEACON BEFORE SHE FINDS THE REEF."));
    p.line(5012, {TK_RETURN});
    p.line(5020, print_str("YOUR LANTERN SPUTTERS AND GOES OUT."));
    p.line(5021, {TK_RETURN});
    p.line(5030, print_str("THE CRAB NIPS YOUR ANKLE. OUCH."));
    p.line(5031, {TK_RETURN});
    p.line(5040, print_str("THE IRON DOOR IS LOCKED."));
    p.line(5041, {TK_RETURN});
    p.line(5050, print_str("IT IS TOO DARK TO FIND THE STEPS."));
    p.line(5051, {TK_RETURN});
    p.line(5060, prints({"THE BRASS KEY TURNS WITH A GROAN",
                         "AND THE DOOR SWINGS OPEN."}, COMMA));
    p.line(5061, {TK_RETURN});
    p.line(5070, print_str("THE LID CREAKS OPEN."));
    p.line(5071, print_str("INSIDE LIES A GOLD SOVEREIGN WORTH £1."));
    p.line(5072, {TK_RETURN});
    p.line(5080, print_str("YOU STRIKE A MATCH AND THE LANTERN FLARES UP."));
    p.line(5081, {TK_RETURN});
    p.line(5090, print_str("THE LANTERN IS ALREADY LIT."));
    p.line(5091, {TK_RETURN});
    p.line(5100, prints({"THE GREAT LAMP ROARS INTO LIGHT.",
                         "ITS BEAM SWEEPS OUT OVER THE WAVES."}, SEMI));
    p.line(5101, print_str("FAR OUT AT SEA A SHIP TURNS AWAY FROM THE REEF."));
    p.line(5102, print_str("[WELL DONE, KEEPER.]"));
    p.line(5103, {TK_RETURN});
    p.line(5110, print_str("THE BEACON HAS NO OIL."));
    p.line(5111, {TK_RETURN});
    p.line(5120, print_str("YOU FILL THE RESERVOIR OF THE BEACON."));
    p.line(5121, {TK_RETURN});
    p.line(5130, print_str("THE CRAB SCUTTLES AWAY INTO THE SURF."));
    p.line(5131, {TK_RETURN});
}

inline void locations(Program &p)
{
    p.line(8010, prints({"YOU ARE ON A WEATHERED JETTY.",
                         "GULLS WHEEL OVERHEAD."}, SEMI));
    p.line(8011, {TK_RETURN});   // GOSUB 8012 when the boat comes in
    p.line(8012, print_str("YOUR ROWING BOAT BUMPS AGAINST THE PILES."));
    p.line(8013, {TK_RETURN});
    p.line(8020, prints({"YOU ARE ON A SHINGLE BEACH BELOW THE CLIFFS.",
                         "ROCKS LEAD DOWN TO A CAVE."}, COMMA));
    p.line(8021, {TK_RETURN});
    p.line(8030, print_str("YOU ARE IN A FISHERMANS HUT."));
    p.line(8031, print_str("NETS HANG FROM THE RAFTERS."));
    p.line(8032, {TK_RETURN});
    p.line(8040, print_str("YOU ARE ON A NARROW CLIFF PATH."));
    p.line(8041, print_str("THE LIGHTHOUSE STANDS ABOVE YOU."));
    p.line(8042, {TK_RETURN});
    p.line(8050, print_str("YOU ARE AT THE FOOT OF THE LIGHTHOUSE."));
    p.line(8051, cat({print_str("A SIGN ON THE IRON DOOR READS:"),
                      {SEMI, TK_TAB}, number(4), {SEMI},
                      str("[KEEPERS ONLY]")}));
    p.line(8052, {TK_RETURN});
    p.line(8060, prints({"YOU ARE ON A SPIRAL STAIR OF COLD STONE.",
                         "IT CLIMBS INTO THE DARK."}, SEMI));
    p.line(8061, {TK_RETURN});
    p.line(8070, print_str("YOU ARE IN THE LAMP ROOM."));
    p.line(8071, print_str("THE GREAT LENS OF THE BEACON FILLS IT."));
    p.line(8072, {TK_RETURN});
    p.line(8080, prints({"YOU ARE IN A DRIPPING SEA CAVE.",
                         "THE TIDE SUCKS AT THE ROCKS."}, SEMI));
    p.line(8081, {TK_RETURN});
}

// Rows: two word numbers, conditions, ".", actions.
inline std::vector<std::string> response_table()
{
    return {
        "0100A05F01.D04M",             // N at the door, locked
        "0100A05E01.K06O",             // N at the door, open: the stair
        "0500A06C03.D05M",             // UP the stair without a light
        "1000A05D01F01.E01D06M",       // OPEN the door with the key
        "1000A05F01.D04M",             // OPEN the door without it
        "1016A08B09.H09I08D07M",       // OPEN CHEST: the sovereign
        "0913D06D02.H02G0530E04D08M",  // LIGHT LANTERN: 30 turns of oil
        "0913D03.D09M",                // LIGHT LANTERN again
        "0900A07D03E02.D10S72Q",       // LIGHT the filled beacon: won
        "0900A07F02.D11M",             // LIGHT the empty beacon
        "1114A07D04.H04E02D12M",       // POUR OIL into the beacon
        "0712B01.B01L",                // GET KEY
        "0700.S70",                    // GET anything else
        "0813D03.C03L",                // DROP the burning lantern
        "0800.S71",                    // DROP anything else
        "1800.A",                      // INVENTORY
        "1900.NO",                     // LOOK
        "2000.P",                      // QUIT
        "",                            // two spare rows
        "",
    };
}

// Rows run every turn: conditions, ".", actions.
inline std::vector<std::string> process_table()
{
    return {
        "A01F03.D01E03",      // the story, once, on the jetty
        "E04.T05",            // the lantern burns its oil
        "E04G05.R03F04D02",   // and goes out
        "A02B07H20.D03",      // the crab nips
        "A02B07H10.J07D13",   // the crab leaves
        "",
    };
}

inline std::vector<std::string> vocabulary()
{
    return {
        "01NORT", "01N", "02SOUT", "02S", "03EAST", "03E", "04WEST", "04W",
        "05UP", "05U", "06DOWN", "06D", "07GET", "07TAKE", "08DROP", "08PUT",
        "09LIGH", "10OPEN", "10UNLO", "11POUR", "11FILL", "12KEY", "13LANT",
        "13LAMP", "14OIL", "14CAN", "15MATC", "16CHES", "17COIN", "17GOLD",
        "18INVE", "18I", "19LOOK", "19L", "20QUIT", "20Q",
    };
}

inline void variables(Program &p)
{
    p.num_var('R', 1);
    p.long_num_var("NUMCARRIED", 0);
    p.num_array('F', std::vector<double>(10, 0));
    p.str_var('I', "");
    p.char_array2('A', 26, response_table());
    p.char_array2('C', 16, process_table());
    p.char_array2('O', 21, {
        "A BRASS KEY",
        "AN UNLIT LANTERN",
        "A LANTERN, [BURNING]",
        "A CAN OF LAMP OIL",
        "AN EMPTY OIL CAN",
        "A BOX OF MATCHES",
        "A BAD-TEMPERED CRAB",
        "A GOLD SOVEREIGN (£1)",
        "A LOCKED SEA CHEST",
        "AN OPEN SEA CHEST",
    });
    p.num_array('Q', {3, 8, 0, 1, 0, 3, 2, 0, 8, 0});
    p.num_var('O', 10);
    // Per location: word and destination, four digits an exit.
    p.char_array2('M', 16, {
        "0302",               // jetty: E beach
        "0401010303040608",   // beach: W jetty, N hut, E path, D cave
        "020200",             // hut: S beach
        "04020505",           // cliff path: W beach, U lighthouse
        "0604",               // lighthouse: D path (N by the table)
        "06050507",           // stair: D lighthouse, U lamp room
        "0606",               // lamp room: D stair
        "0502",               // cave: U beach
    });
    p.char_array2('V', 6, vocabulary());
    // Word and object.
    p.char_array2('T', 4, {"1201", "1302", "1303", "1404", "1405", "1506",
                           "1708", "1609", "1610"});
    p.num_var('M', 0);
    p.num_var('S', 0);
}

} // namespace demo

inline pb::Program demo_game()
{
    pb::Program p;
    demo::engine(p);
    demo::messages(p);
    demo::locations(p);
    demo::variables(p);
    return p;
}

} // namespace examples

#endif
