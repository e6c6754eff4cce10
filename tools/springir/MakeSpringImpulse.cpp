// Synthesises the built-in spring impulse response: 6 s of stereo, 48 kHz, 24-bit PCM WAV.
//
//   mivex_make_spring_impulse <out.wav>          writes the file
//   mivex_make_spring_impulse --check <in.wav>   exit 0 when the file is what this program writes
//
// Each channel is one spring: an impulse (and a short pluck of noise, the transducer's direct
// coupling) runs into a feedback loop of a long cascade of stretched all-pass filters, whose
// dispersion turns every round trip into a falling chirp, with a loss filter and a delay.
// A weaker, faster spring of plain all-passes adds the bright upper chirps. Everything is
// band-limited well below 20 kHz (the engine resamples without an anti-alias filter), made
// exactly zero-mean, faded to exact zeros at the end, and scaled to fixed channel energies.
// Only standard C++; the random generator and its seeds are fixed, so the output is too.

#include "SpringImpulseDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace
{
constexpr int sampleRate = 48000;
constexpr int frameCount = 288000;   // 6 s
using mivex::springir::channelCount;
using mivex::springir::channelEnergy;
constexpr double fullScale = 8388608.0;   // 2^23: 24-bit samples read as value / 2^23
constexpr double pi = 3.14159265358979323846;

/** splitmix64: small, fast, and the same everywhere. */
struct Random
{
    uint64_t state;

    uint64_t nextBits()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    double nextBipolar() { return (double) (nextBits() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
};

struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, s1 = 0, s2 = 0;

    static Biquad lowPass (double hz, double q)
    {
        const double k = std::tan (pi * hz / sampleRate);
        const double n = 1.0 / (1.0 + k / q + k * k);
        return { k * k * n, 2.0 * k * k * n, k * k * n, 2.0 * (k * k - 1.0) * n, (1.0 - k / q + k * k) * n };
    }

    static Biquad highPass (double hz, double q)
    {
        const double k = std::tan (pi * hz / sampleRate);
        const double n = 1.0 / (1.0 + k / q + k * k);
        return { n, -2.0 * n, n, 2.0 * (k * k - 1.0) * n, (1.0 - k / q + k * k) * n };
    }

    double process (double x)
    {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

/** Butterworth of order 2 x sections, as a cascade of biquads. */
std::vector<Biquad> butterworth (bool highPass, double hz, int sections)
{
    std::vector<Biquad> cascade;

    for (int k = 0; k < sections; ++k)
    {
        const double q = 1.0 / (2.0 * std::cos (pi * (2.0 * k + 1.0) / (4.0 * sections)));
        cascade.push_back (highPass ? Biquad::highPass (hz, q) : Biquad::lowPass (hz, q));
    }

    return cascade;
}

void runCascade (std::vector<Biquad> cascade, std::vector<double>& signal)
{
    for (auto& x : signal)
        for (auto& section : cascade)
            x = section.process (x);
}

/** (a + z^-K) / (1 + a z^-K): a first-order all-pass stretched over K samples. */
struct StretchedAllPass
{
    double a = 0.0;
    std::vector<double> state;   // K samples of the internal delay
    int position = 0;

    StretchedAllPass (double coefficient, int stretch) : a (coefficient), state ((size_t) stretch, 0.0) {}

    double process (double x)
    {
        const double delayed = state[(size_t) position];
        const double w = x - a * delayed;
        state[(size_t) position] = w;
        position = (position + 1) % (int) state.size();
        return a * w + delayed;
    }
};

struct SpringSettings
{
    int stages;            // all-passes in the loop
    int stretch;           // K
    double coefficient;    // all-pass coefficient (negative: low frequencies travel slowest)
    int loopDelay;         // samples of plain delay per round trip
    double loopGain;       // per round trip
    double loopDamping;    // one-pole low-pass in the loop, 0 .. 1
    double jitter;         // spread of the coefficients, so the stages are not identical
};

/** The response of one spring to the excitation. */
std::vector<double> runSpring (const std::vector<double>& excitation, const SpringSettings& s, Random& random)
{
    std::vector<StretchedAllPass> chain;

    for (int i = 0; i < s.stages; ++i)
        chain.emplace_back (s.coefficient + s.jitter * random.nextBipolar(), s.stretch);

    std::vector<double> loop ((size_t) s.loopDelay, 0.0);
    std::vector<double> out (excitation.size(), 0.0);
    int position = 0;
    double damped = 0.0;

    for (size_t n = 0; n < excitation.size(); ++n)
    {
        damped += (1.0 - s.loopDamping) * (loop[(size_t) position] - damped);
        double x = excitation[n] + s.loopGain * damped;

        for (auto& stage : chain)
            x = stage.process (x);

        out[n] = x;
        loop[(size_t) position] = x;
        position = (position + 1) % s.loopDelay;
    }

    return out;
}

struct ChannelSettings
{
    uint64_t seed;
    SpringSettings low, high;
    double highLevel;
    double pluckLevel;
};

std::vector<double> synthesiseChannel (const ChannelSettings& c)
{
    Random random { c.seed };

    std::vector<double> excitation ((size_t) frameCount, 0.0);
    excitation[0] = 1.0;

    auto low = runSpring (excitation, c.low, random);
    auto high = runSpring (excitation, c.high, random);

    // The low spring's chirps live below its transition frequency; its stretched images above go.
    runCascade (butterworth (false, 4200.0, 3), low);
    runCascade (butterworth (true, 1500.0, 1), high);

    std::vector<double> signal ((size_t) frameCount, 0.0);

    for (size_t n = 0; n < signal.size(); ++n)
        signal[n] = low[n] + c.highLevel * high[n];

    // Direct coupling: a short decaying pluck of noise from the first sample on.
    for (size_t n = 0; n < 960; ++n)
        signal[n] += c.pluckLevel * random.nextBipolar() * std::exp (-(double) n / 120.0);

    // Band limit (about -100 dB at 20 kHz) and no rumble.
    runCascade (butterworth (false, 9000.0, 4), signal);
    runCascade (butterworth (true, 45.0, 1), signal);

    return signal;
}

/** Fades the last part to exact zeros and removes the mean with a smooth early bump. */
void shapeEnd (std::vector<double>& signal)
{
    const size_t fadeStart = (size_t) (frameCount - sampleRate);            // the last second
    const size_t silentFrom = (size_t) (frameCount - sampleRate / 20);      // last 50 ms silent

    for (size_t n = fadeStart; n < signal.size(); ++n)
    {
        const double t = std::min (1.0, (double) (n - fadeStart) / (double) (silentFrom - fadeStart));
        signal[n] *= n >= silentFrom ? 0.0 : 0.5 * (1.0 + std::cos (pi * t));
    }

    double sum = 0.0, bumpSum = 0.0;
    const size_t bumpStart = 2400, bumpLength = 9600;
    std::vector<double> bump (bumpLength);

    for (size_t i = 0; i < bumpLength; ++i)
    {
        bump[i] = 0.5 * (1.0 - std::cos (2.0 * pi * (double) i / (double) bumpLength));
        bumpSum += bump[i];
    }

    for (double v : signal)
        sum += v;

    for (size_t i = 0; i < bumpLength; ++i)
        signal[bumpStart + i] -= sum / bumpSum * bump[i];
}

/** To 24-bit integers with an exactly zero sum: the rounding residue is spread one step at a time. */
std::vector<int32_t> quantise (const std::vector<double>& signal, double energy)
{
    double e = 0.0;
    for (double v : signal)
        e += v * v;

    const double gain = std::sqrt (energy / e);
    std::vector<int32_t> samples (signal.size());
    int64_t sum = 0;

    for (size_t n = 0; n < signal.size(); ++n)
    {
        samples[n] = (int32_t) std::lround (signal[n] * gain * fullScale);
        sum += samples[n];
    }

    for (size_t n = 4800; sum != 0; n += 97)
    {
        const int32_t step = sum > 0 ? -1 : 1;
        samples[n] += step;
        sum += step;
    }

    return samples;
}

const ChannelSettings channels[channelCount] = {
    // seed, low spring, high spring, high level, pluck level
    { 0x4d49564558414c31ull, { 100, 5, -0.62, 1511, 0.90, 0.25, 0.03 }, { 80, 1, -0.55, 1237, 0.60, 0.60, 0.05 }, 0.35, 0.05 },
    { 0x4d49564558415231ull, { 120, 6, -0.58, 1753, 0.89, 0.30, 0.03 }, { 90, 1, -0.52, 1409, 0.55, 0.60, 0.05 }, 0.30, 0.04 },
};

std::vector<uint8_t> makeWav()
{
    std::vector<std::vector<int32_t>> data;

    for (int c = 0; c < channelCount; ++c)
    {
        auto signal = synthesiseChannel (channels[c]);
        shapeEnd (signal);
        data.push_back (quantise (signal, channelEnergy[c]));
    }

    const uint32_t dataBytes = (uint32_t) frameCount * channelCount * 3;
    std::vector<uint8_t> file;

    auto text = [&] (const char* s) { file.insert (file.end(), s, s + 4); };
    auto u32 = [&] (uint32_t v) { for (int i = 0; i < 4; ++i) file.push_back ((uint8_t) (v >> (8 * i))); };
    auto u16 = [&] (uint16_t v) { file.push_back ((uint8_t) v); file.push_back ((uint8_t) (v >> 8)); };

    text ("RIFF"); u32 (36 + dataBytes); text ("WAVE");
    text ("fmt "); u32 (16); u16 (1); u16 (channelCount); u32 (sampleRate);
    u32 (sampleRate * channelCount * 3); u16 (channelCount * 3); u16 (24);
    text ("data"); u32 (dataBytes);

    for (int n = 0; n < frameCount; ++n)
    {
        for (int c = 0; c < channelCount; ++c)
        {
            const int32_t s = std::clamp (data[(size_t) c][(size_t) n], -8388608, 8388607);
            file.push_back ((uint8_t) s);
            file.push_back ((uint8_t) (s >> 8));
            file.push_back ((uint8_t) (s >> 16));
        }
    }

    return file;
}

int32_t sampleAt (const std::vector<uint8_t>& wav, size_t index)
{
    const size_t at = 44 + 3 * index;
    const int32_t v = wav[at] | (wav[at + 1] << 8) | (wav[at + 2] << 16);
    return (v << 8) >> 8;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "--check") == 0)
    {
        std::ifstream in (argv[2], std::ios::binary);
        const std::vector<uint8_t> stored ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        const auto made = makeWav();

        if (stored.size() != made.size() || ! std::equal (made.begin(), made.begin() + 44, stored.begin()))
        {
            std::cerr << argv[2] << ": header or length differs from the generator's\n";
            return 1;
        }

        // Another maths library may round a sample the other way: allow one step.
        for (size_t i = 0; i < (size_t) frameCount * channelCount; ++i)
        {
            if (std::abs (sampleAt (stored, i) - sampleAt (made, i)) > 1)
            {
                std::cerr << argv[2] << ": sample " << i << " differs from the generator's\n";
                return 1;
            }
        }

        return 0;
    }

    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <out.wav> | --check <in.wav>\n";
        return 2;
    }

    const auto wav = makeWav();
    std::ofstream out (argv[1], std::ios::binary);
    out.write ((const char*) wav.data(), (std::streamsize) wav.size());
    return out ? 0 : 1;
}
