#include "tape_degrade.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace tg {

namespace {

const double CLOCK = 3250000;           // the ZX81's T-states a second
const unsigned PULSE = 975, HIGH = 488, AFTER_BURST = 4225;
const unsigned OVERSAMPLE = 4;          // sub-samples averaged into each sample
const double LEVEL = 0.5;               // a pulse's height either side of silence

// The level of the sent signal `t` T-states into the bits.
struct Sender {
    const Bytes &bits_of;
    const std::vector<Odd> &odd;
    size_t bit = 0;          // the bit being sent
    double start = 0;        // its start in T-states

    double pulses(size_t k) const
    {
        for (const Odd &o : odd)
            if (o.bit == k)
                return o.pulses;
        return (bits_of[k / 8] >> (7 - k % 8)) & 1 ? 9 : 4;
    }
    double length(size_t k) const
    {
        return std::ceil(pulses(k)) * PULSE + AFTER_BURST;
    }
    double level(double t)
    {
        while (bit < 8 * bits_of.size() && t >= start + length(bit)) {
            start += length(bit);
            bit++;
        }
        if (t < 0 || bit >= 8 * bits_of.size())
            return 0;
        double o = t - start;
        if (o >= pulses(bit) * PULSE)
            return 0;
        return std::fmod(o, PULSE) < HIGH ? LEVEL : -LEVEL;
    }
};

void biquad(Signal &x, double b0, double b1, double b2, double a1, double a2)
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double &v : x.s) {
        double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

void put_le(std::string &o, uint32_t v, int n)
{
    for (int i = 0; i < n; i++, v >>= 8)
        o.push_back((char)(v & 255));
}

}  // namespace

Signal render(const Bytes &data, unsigned rate, const Speed &sp, double lead, double tail,
              const std::vector<Odd> &odd)
{
    Signal x;
    x.rate = rate;
    Sender send{data, odd};
    double bits_t = 0;
    for (size_t k = 0; k < 8 * data.size(); k++)
        bits_t += send.length(k);
    double tape_seconds = lead + bits_t / CLOCK + tail;
    double tau = 0;   // tape time played, seconds
    double dt = 1.0 / rate / OVERSAMPLE;
    for (double t = 0; tau < tape_seconds; ) {
        double sum = 0;
        for (unsigned k = 0; k < OVERSAMPLE; k++, t += dt) {
            double v = sp.speed;
            if (sp.wow || sp.flutter)
                v *= 1 + sp.wow * std::sin(2 * M_PI * sp.wow_hz * t)
                     + sp.flutter * std::sin(2 * M_PI * sp.flutter_hz * t);
            tau += v * dt;
            sum += send.level((tau - lead) * CLOCK);
        }
        x.s.push_back(sum / OVERSAMPLE);
    }
    return x;
}

double bit_time(const Bytes &data, size_t bit, double lead)
{
    std::vector<Odd> none;
    Sender send{data, none};
    double t = 0;
    for (size_t k = 0; k < bit; k++)
        t += send.length(k);
    return lead + t / CLOCK;
}

void append(Signal &a, const Signal &b)
{
    a.s.insert(a.s.end(), b.s.begin(), b.s.end());
}

double rms(const Signal &x, double from, double to)
{
    size_t a = (size_t)(from * x.rate), b = to > from ? (size_t)(to * x.rate) : x.s.size();
    b = std::min(b, x.s.size());
    double sum = 0;
    for (size_t i = a; i < b; i++)
        sum += x.s[i] * x.s[i];
    return b > a ? std::sqrt(sum / (double)(b - a)) : 0;
}

void add_noise(Signal &x, double snr_db, unsigned seed)
{
    std::mt19937 g(seed);
    std::normal_distribution<double> n(0, rms(x) / std::pow(10, snr_db / 20));
    for (double &v : x.s)
        v += n(g);
}

void add_hum(Signal &x, double hz, double level)
{
    for (size_t i = 0; i < x.s.size(); i++) {
        double t = (double)i / x.rate;
        x.s[i] += level * (std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(6 * M_PI * hz * t)
                           + 0.1 * std::sin(10 * M_PI * hz * t));
    }
}

void add_dc(Signal &x, double offset)
{
    for (double &v : x.s)
        v += offset;
}

void gain(Signal &x, double g)
{
    for (double &v : x.s)
        v *= g;
}

void clip(Signal &x, double limit)
{
    for (double &v : x.s)
        v = std::max(-limit, std::min(limit, v));
}

void high_pass(Signal &x, double hz)
{
    double w = 2 * M_PI * hz / x.rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    double a0 = 1 + alpha;
    biquad(x, (1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

void low_pass(Signal &x, double hz)
{
    double w = 2 * M_PI * hz / x.rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    double a0 = 1 + alpha;
    biquad(x, (1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

void ac_couple(Signal &x, double hz)
{
    double k = std::exp(-2 * M_PI * hz / x.rate), prev_in = 0, prev_out = 0;
    for (double &v : x.s) {
        double out = k * (prev_out + v - prev_in);
        prev_in = v;
        prev_out = out;
        v = out;
    }
}

void dropout(Signal &x, double at, double length, double depth)
{
    size_t a = (size_t)(at * x.rate), b = std::min(x.s.size(), (size_t)((at + length) * x.rate));
    for (size_t i = a; i < b; i++)
        x.s[i] *= depth;
}

void noisy_ends(Signal &x, double seconds, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(0, 1);
    size_t span = std::min(x.s.size() / 2, (size_t)(seconds * x.rate));
    for (int end = 0; end < 2; end++) {
        for (size_t i = 0; i < span;) {
            size_t len = (size_t)((0.0002 + 0.003 * u(g)) * x.rate);
            double hz = 800 + 5000 * u(g), amp = 0.2 + 0.4 * u(g);
            for (size_t k = 0; k < len && i + k < span; k++) {
                size_t at = end ? x.s.size() - span + i + k : i + k;
                x.s[at] += amp * (std::sin(2 * M_PI * hz * (double)k / x.rate) > 0 ? 1 : -1);
            }
            i += len + (size_t)((0.0005 + 0.004 * u(g)) * x.rate);
        }
    }
}

std::string wav(const Signal &x, int bits, int channels, int on, bool extensible)
{
    int width = bits / 8;
    uint32_t data = (uint32_t)(x.s.size() * (size_t)channels * (size_t)width);
    std::string o = "RIFF";
    uint32_t fmt = extensible ? 40 : 16;
    put_le(o, 4 + 8 + fmt + 8 + data + (data & 1), 4);
    o += "WAVEfmt ";
    put_le(o, fmt, 4);
    int format = bits == 32 ? 3 : 1;
    put_le(o, extensible ? 0xFFFE : (uint32_t)format, 2);
    put_le(o, (uint32_t)channels, 2);
    put_le(o, x.rate, 4);
    put_le(o, x.rate * (uint32_t)(channels * width), 4);
    put_le(o, (uint32_t)(channels * width), 2);
    put_le(o, (uint32_t)bits, 2);
    if (extensible) {
        put_le(o, 22, 2);
        put_le(o, (uint32_t)bits, 2);
        put_le(o, channels == 2 ? 3 : 4, 4);
        put_le(o, (uint32_t)format, 2);
        o.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    o += "data";
    put_le(o, data, 4);
    std::mt19937 g(7);
    std::normal_distribution<double> hiss(0, 0.003);
    for (double v : x.s) {
        for (int c = 0; c < channels; c++) {
            double s = channels == 1 || on == 2 || on == c ? v : hiss(g);
            s = std::max(-1.0, std::min(1.0, s));
            if (bits == 8) {
                o.push_back((char)(uint8_t)std::lround(128 + s * 127));
            } else if (bits == 32) {
                float f = (float)s;
                uint32_t u;
                std::memcpy(&u, &f, 4);
                put_le(o, u, 4);
            } else {
                long q = std::lround(s * (bits == 16 ? 32767 : 8388607));
                put_le(o, (uint32_t)q, width);
            }
        }
    }
    if (data & 1)
        o.push_back(0);
    return o;
}

}  // namespace tg
