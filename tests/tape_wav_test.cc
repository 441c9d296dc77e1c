// WAV recordings: the headers and samples the reader takes, and the ones
// it refuses, each with one line that says why.
#include <gtest/gtest.h>

#include <cstring>

#include "tape/wav.h"
#include "tape_degrade.h"
#include "tape_support.h"

namespace {

const std::string TAPES = zt::SHARED + "/zx81-tapes/";

void le(std::string &o, unsigned long v, int n)
{
    for (int i = 0; i < n; i++, v >>= 8)
        o.push_back((char)(v & 255));
}

std::string chunk(const char *id, const std::string &body)
{
    std::string o(id, 4);
    le(o, body.size(), 4);
    return o + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string format(unsigned tag, unsigned channels, unsigned long rate, unsigned bits)
{
    std::string f;
    le(f, tag, 2);
    le(f, channels, 2);
    le(f, rate, 4);
    le(f, rate * channels * bits / 8, 4);
    le(f, channels * bits / 8, 2);
    le(f, bits, 2);
    return f;
}

std::string riff(const std::string &chunks)
{
    std::string o = "RIFF";
    le(o, 4 + chunks.size(), 4);
    return o + "WAVE" + chunks;
}

// The attic's clean recording, at 22050 Hz, in 16 bits: its samples.
std::string attic_samples()
{
    pb::Bytes name = zt::zx_name("ATTIC");
    pb::Bytes p = zt::file_program(TAPES + "attic.p");
    name.insert(name.end(), p.begin(), p.end());
    std::string w = tg::wav(tg::render(name, 22050));
    return w.substr(44);
}

bool gives_attic(const std::string &wav)
{
    zt::TapeRead r = zt::read_tape(wav);
    return r.status == 0 && r.programs.size() == 1 && !r.programs[0].refused
        && r.programs[0].bytes == zt::file_program(TAPES + "attic.p");
}

}  // namespace

TEST(TapeWav, ChunksAroundTheSamples)
{
    std::string s = attic_samples();
    std::string fmt = chunk("fmt ", format(1, 1, 22050, 16));
    std::string list = chunk("LIST", std::string("INFOISFT\x05\x00\x00\x00tools", 17));   // padded
    EXPECT_TRUE(gives_attic(riff(list + fmt + list + chunk("data", s) + list)));
    std::string streamed = fmt + "data" + std::string(4, '\0') + s;   // a size of 0: to the end
    EXPECT_TRUE(gives_attic(riff(streamed)));
    std::string over = fmt + "data" + std::string(4, '\xff') + s;     // past the file's end
    EXPECT_TRUE(gives_attic(riff(over)));
    std::string longer = chunk("fmt ", format(1, 1, 22050, 16) + std::string(6, '\0'));
    EXPECT_TRUE(gives_attic(riff(longer + chunk("data", s))));
}

TEST(TapeWav, SamplesOfEveryWidth)
{
    struct Case {
        int kind;
        const char *bytes;
        short value;
    } cases[] = {
        { SAMPLE_U8, "\x00", -32768 },
        { SAMPLE_U8, "\x80", 0 },
        { SAMPLE_U8, "\xff", 32512 },
        { SAMPLE_S16, "\x34\x12", 0x1234 },
        { SAMPLE_S24, "\x99\x34\x12", 0x1234 },               // its top 16 bits
        { SAMPLE_S32, "\x99\x99\xcc\xfe", (short)0xfecc },
        { SAMPLE_F32, "\x00\x00\x80\x3f", 32767 },             // 1.0
        { SAMPLE_F32, "\x00\x00\x00\x3f", 16384 },             // 0.5
        { SAMPLE_F32, "\x00\x00\x00\xbf", -16384 },            // -0.5
        { SAMPLE_F32, "\x00\x00\x00\x40", 32767 },             // 2.0: clipped
        { SAMPLE_F32, "\x00\x00\x80\x7f", 32767 },             // infinity: clipped
        { SAMPLE_F32, "\x00\x00\xc0\x7f", 0 },                 // NaN: silence
        { SAMPLE_F32, "\x01\x00\x00\x00", 0 },                 // the smallest
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value, wav_sample(c.kind, (const unsigned char *)c.bytes)) << c.bytes;
}

TEST(TapeWav, FormatsTheReaderRefuses)
{
    std::string s = chunk("data", attic_samples());
    struct Case {
        std::string wav;
        const char *message;
    } cases[] = {
        { riff(chunk("fmt ", format(2, 1, 22050, 4)) + s),
          "tape.wav: the WAV holds samples of format 2 with 4 bits; the reader takes 8, 16, 24 "
          "and 32-bit PCM and 32-bit float\n" },
        { riff(chunk("fmt ", format(1, 1, 22050, 12)) + s),
          "tape.wav: the WAV holds samples of format 1 with 12 bits; the reader takes 8, 16, 24 "
          "and 32-bit PCM and 32-bit float\n" },
        { riff(chunk("fmt ", format(3, 1, 22050, 64)) + s),
          "tape.wav: the WAV holds samples of format 3 with 64 bits; the reader takes 8, 16, 24 "
          "and 32-bit PCM and 32-bit float\n" },
        { riff(chunk("fmt ", format(1, 4, 22050, 16)) + s),
          "tape.wav: the WAV has 4 channels; the reader takes mono and stereo\n" },
        { riff(chunk("fmt ", format(1, 1, 8000, 16)) + s),
          "tape.wav: the WAV is sampled at 8000 Hz; the reader takes 11025 to 1000000 Hz\n" },
        { riff(chunk("fmt ", format(1, 1, 22050, 16))),
          "tape.wav: the WAV holds no samples\n" },
        { riff(s + chunk("fmt ", format(1, 1, 22050, 16))),
          "tape.wav: the WAV's samples come before its format\n" },
        { riff(chunk("fmt ", format(1, 1, 22050, 16).substr(0, 10)) + s),
          "tape.wav: the WAV's format is cut short\n" },
        { std::string("RIFF\x04\x00\x00\x00WAVE", 12), "tape.wav: the WAV holds no samples\n" },
    };
    for (const Case &c : cases) {
        zt::TapeRead r = zt::read_tape(c.wav);
        EXPECT_EQ(1, r.status) << c.message;
        EXPECT_EQ(c.message, r.err);
    }
}
