#include "tape_support.h"

#include <cstdio>
#include <stdexcept>

#include "support.h"
#include "tape/tape.h"
#include "tape/tapeout.h"
#include "zx81/snap.h"

namespace zt {

namespace {

FILE *stream_of(const std::string &bytes)
{
    FILE *f = tmpfile();
    if (!f)
        throw std::runtime_error("tmpfile failed");
    fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
    return f;
}

pb::Bytes image_bytes(unsigned long length)
{
    pb::Bytes b;
    for (unsigned long i = 0; i < length; i++)
        b.push_back((uint8_t)peek8(VERSN + (long)i));
    return b;
}

}  // namespace

TapeRead read_tape(const std::string &bytes, const std::string &name)
{
    FILE *f = stream_of(bytes);
    TapeRead r;
    Output o = capture([&] {
        tape_open(f, name.c_str());
        static tape_program p;
        while (tape_next(&p)) {
            char text[NAME_TEXT_SIZE];
            name_text(p.name, p.name_length, text);
            r.programs.push_back({p.number, text, image_bytes(p.length), p.refused != 0,
                                  p.trouble, p.odd, p.doubts, p.doubt});
            if (p.odd && !p.refused)
                tape_warn_odd(&p);
        }
    });
    fclose(f);
    r.status = o.status;
    r.err = o.err;
    return r;
}

std::string write_tape(const std::vector<std::pair<std::string, pb::Bytes>> &programs,
                       const std::string &path, unsigned long rate)
{
    // Made before the writer runs: a failure leaves it through a longjmp,
    // which would not free what the lambda held.
    std::vector<pb::Bytes> names;
    unsigned long samples = 0;
    for (auto &[text, bytes] : programs) {
        pb::Bytes n = zt::zx_name(text);
        for (auto &c : n)
            c &= 0x7F;
        names.push_back(n);
        load(bytes);
        samples += tape_wav_samples(n.data(), (unsigned)n.size(), bytes.size(), rate);
    }
    FILE *out = tmpfile();
    Output o = capture([&] {
        tape_write_begin(out, path.c_str(), tape_form(path.c_str()), rate, samples);
        for (size_t i = 0; i < programs.size(); i++) {
            load(programs[i].second);
            tape_write_program("game.p", names[i].data(), (unsigned)names[i].size(),
                               programs[i].second.size());
        }
        tape_write_end();
    });
    std::string bytes = rest_of(out);
    fclose(out);
    if (o.status != 0)
        throw std::runtime_error(o.err);
    return bytes;
}

pb::Bytes zx_name(const std::string &text)
{
    static const std::string signs = "\"#$:?()><=+-*/;,.";   // # stands for the pound
    pb::Bytes b;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            b.push_back((uint8_t)(38 + c - 'A'));
        else if (c >= '0' && c <= '9')
            b.push_back((uint8_t)(28 + c - '0'));
        else if (c == ' ')
            b.push_back(0);
        else if (signs.find(c) != std::string::npos)
            b.push_back((uint8_t)(11 + signs.find(c)));
    }
    if (!b.empty())
        b.back() |= 0x80;
    return b;
}

std::string save_tape(const std::string &name, const pb::Bytes &bytes)
{
    std::string path = temp_path(name);
    pb::save_bytes(path, bytes);
    return path;
}

pb::Bytes file_program(const std::string &path)
{
    std::string s = read_file(path);
    return pb::Bytes(s.begin(), s.end());
}

}  // namespace zt
