// Builds ZX81 .P images in memory, for tests and for the example generator.
//
// A .P file is the ZX81's memory from VERSN (16393) to the end of the
// variables area.  Program lays one out the way a ZX81 would: the system
// variables, the BASIC program from 16509, a collapsed display file of 25
// NEWLINE codes, the variables area ended by the byte 128, with D_FILE,
// VARS and E_LINE pointing at the right places.  Pokes applied after the
// layout let a test damage any byte it likes.
#ifndef ZANDRIFT_TESTS_PBUILDER_H
#define ZANDRIFT_TESTS_PBUILDER_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The program's own headers define some of the names below as macros with
// the same values; keep them out of the enums so that a test may include
// both, in either order.
#pragma push_macro("VERSN")
#pragma push_macro("NEWLINE")
#pragma push_macro("NUMBER_MARK")
#pragma push_macro("TK_AT")
#pragma push_macro("TK_PRINT")
#pragma push_macro("TK_RETURN")
#undef VERSN
#undef NEWLINE
#undef NUMBER_MARK
#undef TK_AT
#undef TK_PRINT
#undef TK_RETURN

namespace pb {

using Bytes = std::vector<uint8_t>;

// ZX81 addresses the tool reads.
enum : unsigned {
    VERSN = 16393,
    D_FILE = 16396,
    VARS = 16400,
    E_LINE = 16404,
    PROG = 16509,
    VOC_SIZE = 16525,   // word: size of a packed vocabulary block
    VOC_GROUP = 16531,  // byte: entries per group of the packed block
};

// ZX81 codes.
enum : uint8_t {
    SPACE = 0,
    QUOTE = 11,
    POUND = 12,
    DOLLAR = 13,
    COLON = 14,
    LPAREN = 16,
    RPAREN = 17,
    EQUALS = 20,
    PLUS = 21,
    MINUS = 22,
    SEMI = 25,
    COMMA = 26,
    DOT = 27,
    ZERO = 28,   // digits 28..37
    CH_A = 38,   // letters 38..63
    NEWLINE = 118,
    NUMBER_MARK = 126,
    INV = 128,   // add to a code for inverse video
    TK_QQ = 192,
    TK_AT = 193,
    TK_TAB = 194,
    TK_CODE = 196,
    TK_THEN = 222,
    TK_STOP = 227,
    TK_DIM = 233,
    TK_REM = 234,
    TK_GOTO = 236,
    TK_GOSUB = 237,
    TK_INPUT = 238,
    TK_LET = 241,
    TK_PAUSE = 242,
    TK_PRINT = 245,
    TK_IF = 250,
    TK_CLS = 251,
    TK_RETURN = 254,
};

#pragma pop_macro("VERSN")
#pragma pop_macro("NEWLINE")
#pragma pop_macro("NUMBER_MARK")
#pragma pop_macro("TK_AT")
#pragma pop_macro("TK_PRINT")
#pragma pop_macro("TK_RETURN")

// The five bytes of v as the ZX81 stores it (0 as five zero bytes; the
// sign in bit 7 of the second byte; the mantissa rounded to nearest).  A
// magnitude outside the ZX81's range throws std::invalid_argument.
Bytes num5(double v);

// ASCII text as ZX81 codes: space, letters (either case, as capitals),
// digits, and  " $ : ? ( ) > < = + - * / ; , .  The pound sign may be given
// as the UTF-8 pair C2 A3 or as the single byte '#'.  Text between '[' and
// ']' is made inverse video; the brackets themselves take no code.  Any
// other character is a test error (throws std::invalid_argument).
Bytes zx(const std::string &ascii);

// Concatenation helper: cat({a, b, c}).
Bytes cat(std::initializer_list<Bytes> parts);

// Line bodies (the codes after the four head bytes, without the NEWLINE).
// number() writes v as the ZX81 prints it (up to eight significant digits,
// ".5" for 0.5, a leading "-" when negative), then 126 and num5(v).
Bytes number(double v);
Bytes print_str(const std::string &text); // PRINT "text"
Bytes str(const std::string &text);       // "text" (quoted literal)

// Whatever a ZX81 could not store (a name that is not a letter, a line
// number, length or dimension above 65535, more codes than an array holds,
// a poke below 16393) throws std::invalid_argument.
class Program {
public:
    // A BASIC line with its body; the NEWLINE is appended and the length
    // word set to body size + 1.
    Program &line(unsigned number, const Bytes &body);
    // A line with any length word: the body is written as given (no
    // NEWLINE is appended), for damaged lines.
    Program &raw_line(unsigned number, unsigned length, const Bytes &body);
    // Raw bytes placed in the program area after the lines so far.
    Program &raw_program(const Bytes &bytes);

    // Variables, in the order added.
    Program &num_var(char letter, double v);                  // O = 10
    Program &long_num_var(const std::string &name, double v); // SCORE = 3
    Program &num_array(char letter, const std::vector<double> &v); // DIM Q(n)
    Program &str_var(char letter, const std::string &text);        // V$ = "..."
    // DIM A$(rows, len): each row's text is padded with spaces to len codes
    // (or cut); the text goes through zx().
    Program &char_array2(char letter, unsigned len,
                         const std::vector<std::string> &rows);
    // The same from ready-made codes, each row padded with 0 or cut to len.
    Program &char_array2_codes(char letter, unsigned len,
                               const std::vector<Bytes> &rows);
    // DIM M$(d1, d2, len): elements in row order, (1,1), (1,2) ... (1,d2),
    // (2,1) ..., each padded to len; missing elements are spaces.
    Program &char_array3(char letter, unsigned d1, unsigned d2, unsigned len,
                         const std::vector<std::string> &elements);
    // Any character array, dimensions as given, codes as given (padded with
    // spaces to the product of the dimensions).
    Program &char_array(char letter, const std::vector<unsigned> &dims,
                        const Bytes &codes);
    // FOR loop control variable.
    Program &for_var(char letter, double value, double limit, double step,
                     unsigned line);
    // Raw bytes in the variables area, for damaged entries.
    Program &raw_vars(const Bytes &bytes);
    // Leave out the end byte 128 of the variables area.
    Program &no_end_byte();

    // After layout: overwrite bytes at ZX81 addresses (little-endian words).
    Program &poke(unsigned address, uint8_t value);
    Program &poke16(unsigned address, unsigned value);

    // The finished image, from 16393 up to E_LINE - 1, pokes applied (a poke
    // beyond the end grows the image with zeros).
    Bytes build() const;
    // Addresses in the finished layout.
    unsigned prog_end() const;  // = D_FILE: first byte of the display file
    unsigned vars_start() const;
    unsigned e_line() const;
    // Address of the first byte (line-number byte) of the n-th line added,
    // counting from 0.
    unsigned line_address(unsigned index) const;

    void save(const std::string &path) const;

private:
    Bytes prog_;
    std::vector<unsigned> line_offsets_;
    Bytes vars_;
    bool end_byte_ = true;
    std::vector<std::pair<unsigned, uint8_t>> pokes_;
};

// Writes bytes to a file (throws std::runtime_error on failure).
void save_bytes(const std::string &path, const Bytes &bytes);

} // namespace pb

#endif
