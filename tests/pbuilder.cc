// Builds ZX81 .P images in memory; see pbuilder.h.
#include "pbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace pb {

namespace {

const unsigned SYSVARS_SIZE = PROG - VERSN;   // 16393..16508
const unsigned DISPLAY_SIZE = 25;             // collapsed: 25 NEWLINEs only
const uint8_t VARS_END = 128;                 // ends the variables area
const unsigned MEMBOT = 16477;
const unsigned PRBUFF = 16444;
const unsigned PRBUFF_SIZE = 33;   // 32 columns and a NEWLINE
const unsigned STACK_GAP = 5;      // STKBOT and STKEND lie this far past E_LINE

const uint8_t NAME_STRING = 64;
const uint8_t NAME_NUMBER = 96;
const uint8_t NAME_NUM_ARRAY = 128;
const uint8_t NAME_LONG = 160;
const uint8_t NAME_CHAR_ARRAY = 192;
const uint8_t NAME_FOR = 224;

[[noreturn]] void bad(const std::string &why)
{
    throw std::invalid_argument(why);
}

unsigned check16(unsigned long v, const char *what)
{
    if (v > 0xFFFF)
        bad(std::string(what) + " does not fit in 16 bits");
    return (unsigned)v;
}

void put16(Bytes &b, unsigned long v, const char *what)
{
    unsigned w = check16(v, what);
    b.push_back((uint8_t)(w & 0xFF));
    b.push_back((uint8_t)(w >> 8));
}

void set16(Bytes &b, unsigned address, unsigned long v)
{
    b[address - VERSN] = (uint8_t)(v & 0xFF);
    b[address - VERSN + 1] = (uint8_t)((v >> 8) & 0xFF);
}

void append(Bytes &to, const Bytes &from)
{
    to.reserve(to.size() + from.size());
    for (uint8_t c : from)
        to.push_back(c);
}

// Low five bits of a variable's name byte: A is 6, Z is 31.
uint8_t letter_bits(char letter)
{
    char c = letter;
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    if (c < 'A' || c > 'Z')
        bad(std::string("not a variable letter: ") + letter);
    return (uint8_t)((c - 27) & 31);
}

// The code of one plain ASCII character.
uint8_t code_of(char c)
{
    static const char punct[] = "\"#$:?()><=+-*/;,.";   // codes 11..27
    if (c == ' ')
        return SPACE;
    if (c >= '0' && c <= '9')
        return (uint8_t)(ZERO + (c - '0'));
    if (c >= 'A' && c <= 'Z')
        return (uint8_t)(CH_A + (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return (uint8_t)(CH_A + (c - 'a'));
    for (unsigned i = 0; punct[i] != '\0'; i++)
        if (punct[i] == c)
            return (uint8_t)(QUOTE + i);
    bad(std::string("no ZX81 code for character ") + std::to_string((unsigned char)c));
}

Bytes padded(const Bytes &codes, unsigned len)
{
    Bytes row(codes.begin(), codes.begin() + std::min<size_t>(codes.size(), len));
    row.resize(len, SPACE);
    return row;
}

} // namespace

Bytes num5(double v)
{
    Bytes b(5, 0);
    if (v == 0)
        return b;
    int e;
    double f = std::frexp(std::fabs(v), &e);   // 0.5 <= f < 1
    double m = std::round(std::ldexp(f, 32));
    if (m >= 4294967296.0) {                   // rounded up to 1.0
        m = 2147483648.0;
        e++;
    }
    if (std::isnan(v) || e + 128 < 1 || e + 128 > 255)
        bad("number out of the ZX81's range");
    uint32_t bits = (uint32_t)(m - 2147483648.0);   // drop the leading 1
    b[0] = (uint8_t)(e + 128);
    b[1] = (uint8_t)(((bits >> 24) & 0x7F) | (v < 0 ? 0x80 : 0));
    b[2] = (uint8_t)(bits >> 16);
    b[3] = (uint8_t)(bits >> 8);
    b[4] = (uint8_t)bits;
    return b;
}

Bytes zx(const std::string &ascii)
{
    Bytes out;
    uint8_t inv = 0;
    for (size_t i = 0; i < ascii.size(); i++) {
        char c = ascii[i];
        if (c == '[') {
            inv = INV;
        } else if (c == ']') {
            inv = 0;
        } else if (c == '\xC2') {               // UTF-8 pound sign
            if (i + 1 >= ascii.size() || ascii[i + 1] != '\xA3')
                bad("stray byte C2");
            out.push_back((uint8_t)(POUND | inv));
            i++;
        } else {
            out.push_back((uint8_t)(code_of(c) | inv));
        }
    }
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        append(out, p);
    return out;
}

Bytes number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.8G", v);
    std::string s = text;
    size_t lead = s[0] == '-' ? 1 : 0;
    if (s.compare(lead, 2, "0.") == 0)   // the ZX81 prints 0.5 as .5
        s.erase(lead, 1);
    return cat({zx(s), {NUMBER_MARK}, num5(v)});
}

Bytes print_str(const std::string &text)
{
    return cat({{TK_PRINT}, str(text)});
}

Bytes str(const std::string &text)
{
    return cat({{QUOTE}, zx(text), {QUOTE}});
}

// ---- Program: BASIC lines ----

Program &Program::raw_line(unsigned number, unsigned length, const Bytes &body)
{
    check16(number, "line number");
    line_offsets_.push_back((unsigned)prog_.size());
    prog_.push_back((uint8_t)(number >> 8));   // line numbers are big-endian
    prog_.push_back((uint8_t)(number & 0xFF));
    put16(prog_, length, "line length");
    append(prog_, body);
    return *this;
}

Program &Program::line(unsigned number, const Bytes &body)
{
    return raw_line(number, check16(body.size() + 1, "line length"),
                    cat({body, {NEWLINE}}));
}

Program &Program::raw_program(const Bytes &bytes)
{
    append(prog_, bytes);
    return *this;
}

// ---- Program: variables ----

Program &Program::num_var(char letter, double v)
{
    vars_.push_back((uint8_t)(NAME_NUMBER | letter_bits(letter)));
    append(vars_, num5(v));
    return *this;
}

Program &Program::long_num_var(const std::string &name, double v)
{
    if (name.size() < 2)
        return num_var(name.empty() ? '\0' : name[0], v);
    Bytes codes = zx(name);
    if (codes.size() != name.size())
        bad("bad variable name " + name);
    for (size_t i = 1; i < codes.size(); i++)
        if (codes[i] < ZERO || codes[i] >= ZERO + 36)   // digits and letters
            bad("bad variable name " + name);
    vars_.push_back((uint8_t)(NAME_LONG | letter_bits(name[0])));
    vars_.insert(vars_.end(), codes.begin() + 1, codes.end() - 1);
    vars_.push_back((uint8_t)(codes.back() | INV));   // bit 7 ends the name
    append(vars_, num5(v));
    return *this;
}

Program &Program::num_array(char letter, const std::vector<double> &v)
{
    vars_.push_back((uint8_t)(NAME_NUM_ARRAY | letter_bits(letter)));
    put16(vars_, 1 + 2 + 5 * (unsigned long)v.size(), "array length");
    vars_.push_back(1);
    put16(vars_, v.size(), "dimension");
    for (double x : v)
        append(vars_, num5(x));
    return *this;
}

Program &Program::str_var(char letter, const std::string &text)
{
    Bytes codes = zx(text);
    vars_.push_back((uint8_t)(NAME_STRING | letter_bits(letter)));
    put16(vars_, codes.size(), "string length");
    append(vars_, codes);
    return *this;
}

Program &Program::char_array(char letter, const std::vector<unsigned> &dims,
                             const Bytes &codes)
{
    if (dims.size() > 255)
        bad("too many dimensions");
    unsigned long size = 1;
    for (unsigned d : dims) {
        check16(d, "dimension");
        size *= d;
        check16(size, "array size");
    }
    if (codes.size() > size)
        bad("more codes than the array holds");
    uint8_t name = (uint8_t)(NAME_CHAR_ARRAY | letter_bits(letter));
    unsigned long length = 1 + 2 * dims.size() + size;
    vars_.push_back(name);
    put16(vars_, length, "array length");
    vars_.push_back((uint8_t)dims.size());
    for (unsigned d : dims)
        put16(vars_, d, "dimension");
    append(vars_, padded(codes, (unsigned)size));
    return *this;
}

Program &Program::char_array2_codes(char letter, unsigned len,
                                    const std::vector<Bytes> &rows)
{
    Bytes codes;
    for (const Bytes &r : rows)
        append(codes, padded(r, len));
    return char_array(letter, {(unsigned)rows.size(), len}, codes);
}

Program &Program::char_array2(char letter, unsigned len,
                              const std::vector<std::string> &rows)
{
    std::vector<Bytes> coded;
    for (const std::string &r : rows)
        coded.push_back(zx(r));
    return char_array2_codes(letter, len, coded);
}

Program &Program::char_array3(char letter, unsigned d1, unsigned d2,
                              unsigned len,
                              const std::vector<std::string> &elements)
{
    if (elements.size() > (unsigned long)d1 * d2)
        bad("more elements than the array holds");
    Bytes codes;
    for (const std::string &e : elements)
        append(codes, padded(zx(e), len));
    return char_array(letter, {d1, d2, len}, codes);
}

Program &Program::for_var(char letter, double value, double limit,
                          double step, unsigned line)
{
    vars_.push_back((uint8_t)(NAME_FOR | letter_bits(letter)));
    append(vars_, cat({num5(value), num5(limit), num5(step)}));
    put16(vars_, line, "line number");
    return *this;
}

Program &Program::raw_vars(const Bytes &bytes)
{
    append(vars_, bytes);
    return *this;
}

Program &Program::no_end_byte()
{
    end_byte_ = false;
    return *this;
}

// ---- Program: layout ----

Program &Program::poke(unsigned address, uint8_t value)
{
    if (address < VERSN)
        bad("poke below VERSN");
    pokes_.push_back({address, value});
    return *this;
}

Program &Program::poke16(unsigned address, unsigned value)
{
    poke(address, (uint8_t)(value & 0xFF));
    return poke(address + 1, (uint8_t)((value >> 8) & 0xFF));
}

unsigned Program::prog_end() const
{
    return PROG + (unsigned)prog_.size();
}

unsigned Program::vars_start() const
{
    return prog_end() + DISPLAY_SIZE;
}

unsigned Program::e_line() const
{
    return vars_start() + (unsigned)vars_.size() + (end_byte_ ? 1 : 0);
}

unsigned Program::line_address(unsigned index) const
{
    return PROG + line_offsets_.at(index);
}

// The system variables as a ZX81 leaves them with no program running.
static Bytes sysvars(unsigned d_file, unsigned vars, unsigned e_line,
                     unsigned e_ppc)
{
    Bytes b(SYSVARS_SIZE, 0);   // VERSN 0 and every unset variable 0
    set16(b, 16394, e_ppc);
    set16(b, D_FILE, d_file);
    set16(b, 16398, d_file + 1);              // DF_CC
    set16(b, VARS, vars);
    set16(b, 16402, vars);                    // DEST
    set16(b, E_LINE, e_line);
    set16(b, 16406, e_line);                  // CH_ADD
    set16(b, 16410, e_line + STACK_GAP);      // STKBOT
    set16(b, 16412, e_line + STACK_GAP);      // STKEND
    set16(b, 16415, MEMBOT);                  // MEM
    b[16418 - VERSN] = 2;                     // DF_SZ: lines of the lower screen
    set16(b, 16421, 0xFFFF);                  // LAST_K: no key
    b[16423 - VERSN] = 0xFF;                  // DB_ST
    b[16424 - VERSN] = 55;                    // MARGIN: a 50 Hz machine
    set16(b, 16425, d_file);                  // NXTLIN
    set16(b, 16436, 0xFFFF);                  // FRAMES
    b[16440 - VERSN] = 0xBC;                  // PR_CC
    b[16441 - VERSN] = 33;                    // S_POSN column
    b[16442 - VERSN] = 24;                    // S_POSN line
    b[16443 - VERSN] = 0x40;                  // CDFLAG: SLOW mode
    b[PRBUFF + PRBUFF_SIZE - 1 - VERSN] = NEWLINE;   // 32 spaces, then this
    return b;
}

Bytes Program::build() const
{
    unsigned e_ppc = 0;
    if (!line_offsets_.empty()) {
        unsigned last = line_offsets_.back();
        e_ppc = prog_[last] * 256u + prog_[last + 1];
    }
    Bytes b = sysvars(prog_end(), vars_start(), e_line(), e_ppc);
    append(b, prog_);
    b.insert(b.end(), DISPLAY_SIZE, NEWLINE);
    append(b, vars_);
    if (end_byte_)
        b.push_back(VARS_END);
    for (const auto &p : pokes_) {
        if (p.first - VERSN >= b.size())
            b.resize(p.first - VERSN + 1, 0);
        b[p.first - VERSN] = p.second;
    }
    return b;
}

void save_bytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              (std::streamsize)bytes.size());
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void Program::save(const std::string &path) const
{
    save_bytes(path, build());
}

} // namespace pb
