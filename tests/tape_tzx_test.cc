// TZX tape images: the ZX81 blocks found among every other kind, in both
// layouts of the generalized data block, and the recordings of blocks 0x15
// and 0x18 (plain and compressed) decoded as a WAV would be.
#include <gtest/gtest.h>

#ifndef ZANDRIFT_NO_ZLIB
#include <zlib.h>
#endif

#include <filesystem>

#include "tape_rom.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";
const std::string HEADER("ZXTape!\x1A\x01\x14", 10);

void le(std::string &o, unsigned long v, int n)
{
    for (int i = 0; i < n; i++, v >>= 8)
        o.push_back((char)(v & 255));
}

std::string block(int id, const std::string &body)
{
    return std::string(1, (char)id) + body;
}

std::string with_length(int width, const std::string &s)
{
    std::string o;
    le(o, s.size(), width);
    return o + s;
}

// The forest's block 0x19, as the shared TZX has it.
std::string forest_block()
{
    return zt::read_file(TAPES + "forest.tzx").substr(10);
}

pb::Bytes forest()
{
    return zt::file_program(TAPES + "forest.p");
}

// Blocks a tape may hold around its ZX81 programs.
std::string other_blocks()
{
    std::string spectrum_header(19, 'x');
    std::string turbo(18, '\0');
    turbo[15] = 4;   // a 3-byte length: 4 bytes of data
    return block(0x30, with_length(1, "a text"))
        + block(0x32, with_length(2, std::string("\x01\x00\x05title", 8)))
        + block(0x33, std::string("\x01\x00\x03\x00", 4))
        + block(0x20, std::string("\xe8\x03", 2))
        + block(0x10, std::string("\xe8\x03", 2) + with_length(2, spectrum_header))
        + block(0x11, turbo + "data")
        + block(0x12, std::string(4, '\x01'))
        + block(0x13, std::string("\x02\x10\x00\x20\x00", 5))
        + block(0x21, with_length(1, "group")) + block(0x22, "")
        + block(0x5A, std::string("XTape!\x1A\x01\x14", 9))
        + block(0x4B, with_length(4, "a block of a later version"));
}

struct Symbol {
    std::vector<unsigned> lengths;
};

// A block 0x19 of two symbols, each of `width` lengths, and the data.
std::string general(const std::vector<Symbol> &symbols, unsigned width, const std::string &data,
                    unsigned long bits)
{
    std::string b;
    le(b, 3000, 2);
    le(b, 0, 4);
    b += std::string(2, '\0');
    le(b, bits, 4);
    b.push_back((char)width);
    b.push_back((char)symbols.size());
    for (const Symbol &s : symbols) {
        b.push_back(3);
        for (unsigned i = 0; i < width; i++)
            le(b, i < s.lengths.size() ? s.lengths[i] : 0, 2);
    }
    return block(0x19, with_length(4, b + data));
}

Symbol pulses(unsigned n, unsigned high = 530, unsigned low = 520, unsigned last = 4689)
{
    Symbol s;
    for (unsigned i = 0; i < n; i++) {
        s.lengths.push_back(high);
        s.lengths.push_back(i + 1 == n ? last : low);
    }
    return s;
}

std::string forest_data(bool inverted = false)
{
    pb::Bytes name = zt::zx_name("FOREST");
    pb::Bytes p = forest();
    std::string d(name.begin(), name.end());
    d.append(p.begin(), p.end());
    if (inverted)
        for (char &c : d)
            c = (char)~c;
    return d;
}

// The older layout that early emulators wrote: flags, an empty pilot and
// sync, then a table of 18 lengths for each of the two symbols, without
// flags, the bits of the last byte, the pause, the data.
std::string old_general()
{
    std::string b(1, '\0');   // flags
    le(b, 0, 2);
    le(b, 0, 2);
    b.push_back(0);           // no sync pulses
    b.push_back(18);
    b.push_back(2);
    for (Symbol s : { pulses(4), pulses(9) })
        for (unsigned i = 0; i < 18; i++)
            le(b, i < s.lengths.size() ? s.lengths[i] : 0, 2);
    b.push_back(8);
    le(b, 3000, 2);
    return block(0x19, with_length(4, b + forest_data()));
}

void expect_forest(const std::string &tzx, size_t programs = 1)
{
    zt::TapeRead r = zt::read_tape(tzx, "tape.tzx");
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(programs, r.programs.size());
    for (const zt::TapeEntry &e : r.programs) {
        EXPECT_FALSE(e.refused) << e.trouble;
        EXPECT_EQ("FOREST", e.name);
        EXPECT_TRUE(e.bytes == forest());
    }
}

// The WAV of the forest at 44100 Hz as levels: 1 above silence, else 0.
std::vector<bool> levels()
{
    unsigned rate;
    std::vector<int> s = zt::wav_samples(zt::write_tape({ { "FOREST", forest() } }, "f.wav"), &rate);
    std::vector<bool> v;
    for (int x : s)
        v.push_back(x > 0);
    return v;
}

std::string direct_recording()
{
    std::vector<bool> v = levels();
    std::string bits((v.size() + 7) / 8, '\0');
    for (size_t i = 0; i < v.size(); i++)
        if (v[i])
            bits[i / 8] = (char)(bits[i / 8] | 0x80 >> (i % 8));
    std::string b;
    le(b, 79, 2);   // cycles a sample: 44,304 Hz
    le(b, 1000, 2);
    b.push_back((char)(v.size() % 8 ? v.size() % 8 : 8));
    le(b, bits.size(), 3);
    return block(0x15, b + bits);
}

// CSW pulses: the lengths of the runs of one level.
std::string csw_pulses()
{
    std::vector<bool> v = levels();
    std::string p;
    size_t run = 1;
    for (size_t i = 1; i <= v.size(); i++, run++) {
        if (i < v.size() && v[i] == v[i - 1])
            continue;
        if (run < 256) {
            p.push_back((char)run);
        } else {
            p.push_back(0);
            le(p, run, 4);
        }
        run = 0;
    }
    return p;
}

std::string csw(const std::string &pulses, int kind)
{
    std::string b;
    le(b, 1000, 2);
    le(b, 44100, 3);
    b.push_back((char)kind);
    le(b, 0, 4);   // the pulse count, which the reader does not need
    return block(0x18, with_length(4, b + pulses));
}

#ifndef ZANDRIFT_NO_ZLIB
std::string zlib(const std::string &s, int level, int strategy)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    std::string out(s.size() + s.size() / 100 + 1024, '\0');
    z.next_in = (Bytef *)s.data();
    z.avail_in = (uInt)s.size();
    z.next_out = (Bytef *)&out[0];
    z.avail_out = (uInt)out.size();
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
#endif

}  // namespace

TEST(TapeTzx, TheProgramAmongEveryOtherKindOfBlock)
{
    expect_forest(HEADER + other_blocks() + forest_block() + other_blocks());
    expect_forest(HEADER + forest_block() + other_blocks() + forest_block(), 2);
}

// The pulse table is read, not compared with one: other lengths, the 1
// first, and lengths that end early are a ZX81's block all the same; two
// symbols of other pulse counts are no ZX81's and are passed over.
TEST(TapeTzx, GeneralizedDataByItsPulseCounts)
{
    unsigned long bits = 8 * forest_data().size();
    expect_forest(HEADER + general({ pulses(4, 600, 560, 5000), pulses(9, 600, 560, 5000) }, 18,
                                   forest_data(), bits));
    expect_forest(HEADER + general({ pulses(9), pulses(4) }, 18, forest_data(true), bits));
    expect_forest(HEADER + general({ pulses(4), pulses(9) }, 24, forest_data(), bits));
    std::string spectrum = general({ pulses(1, 855, 855, 855), pulses(1, 1710, 1710, 1710) }, 2,
                                   forest_data(), bits);
    std::string three = general({ pulses(4), pulses(9), pulses(6) }, 18,
                                std::string(2 * forest_data().size(), 'x'), bits);
    expect_forest(HEADER + spectrum + three + forest_block());
    EXPECT_TRUE(zt::read_tape(HEADER + spectrum + three, "x.tzx").programs.empty());
}

TEST(TapeTzx, TheOlderLayoutOfTheGeneralizedBlock)
{
    expect_forest(HEADER + old_general());
    expect_forest(HEADER + other_blocks() + old_general() + forest_block(), 2);
}

TEST(TapeTzx, RecordingsInsideTheImage)
{
    expect_forest(HEADER + direct_recording());
    std::string p = csw_pulses();
    expect_forest(HEADER + other_blocks() + csw(p, 1));
#ifndef ZANDRIFT_NO_ZLIB
    for (int level : { 0, 1, 9 })   // stored blocks, and Huffman codes built for them
        expect_forest(HEADER + csw(zlib(p, level, Z_DEFAULT_STRATEGY), 2));
    expect_forest(HEADER + csw(zlib(p, 9, Z_FIXED), 2) + forest_block(), 2);
#endif
}

#ifndef ZANDRIFT_NO_ZLIB
// A damaged compressed recording ends where the damage is: no program, or
// a refused one; never another.
TEST(TapeTzx, ADamagedCompressedRecordingEndsThere)
{
    std::string z = zlib(csw_pulses(), 9, Z_DEFAULT_STRATEGY);
    for (size_t at : { (size_t)0, (size_t)1, z.size() / 3, z.size() / 2, z.size() - 2 }) {
        std::string damaged = z;
        damaged[at] = (char)(damaged[at] ^ 0x5A);
        zt::TapeRead r = zt::read_tape(HEADER + csw(damaged, 2) + forest_block(), "x.tzx");
        ASSERT_EQ(0, r.status) << r.err;
        ASSERT_FALSE(r.programs.empty());
        for (const zt::TapeEntry &e : r.programs)
            EXPECT_TRUE(e.refused || e.bytes == forest()) << "damage at " << at;
        EXPECT_TRUE(r.programs.back().bytes == forest());   // the block after it
    }
}
#endif

// A recording block sampled too slowly to hold the ZX81's 3.3 kHz pulses
// is passed over (the filter has no sense below 11025 Hz).
TEST(TapeTzx, RecordingsTooSlowArePassedOver)
{
    std::string direct;
    le(direct, 62720, 2);   // 56 Hz
    le(direct, 0, 2);
    direct.push_back(8);
    le(direct, 64, 3);
    direct += std::string(64, '\x5a');
    std::string slow_csw;
    le(slow_csw, 0, 2);
    le(slow_csw, 8000, 3);
    slow_csw.push_back(1);
    le(slow_csw, 0, 4);
    slow_csw += std::string(64, '\x03');
    expect_forest(HEADER + block(0x15, direct) + block(0x18, with_length(4, slow_csw))
                  + forest_block());
}

// Every fixture the fuzzing found, read as each form: an ending, never a crash.
TEST(TapeTzx, FuzzingFindingsEnd)
{
    for (const auto &e : std::filesystem::directory_iterator(ZANDRIFT_SOURCE_DIR "/tests/fuzz/tapes")) {
        std::string bytes = zt::read_file(e.path().string());
        for (const char *name : { "fuzz.wav", "fuzz.p81", "fuzz.p" }) {
            zt::TapeRead r = zt::read_tape(bytes, name);
            EXPECT_TRUE(r.status == 0 || r.status == 1) << e.path() << " as " << name;
        }
    }
}
