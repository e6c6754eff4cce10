/*
 * Computes three banks of eight mono sounds sample by sample and stores them as WAV files. One
 * Noise with a fixed seed passes by reference through tavolin, circuit and dust, which draw phases
 * and seeds from it, so an added, removed or moved draw changes the random parts of the sounds
 * after it. Each sound is a function of time; make calls it once per sample, then scales and fades
 * the result. Sounds that need a running phase, filter or noise carry that state inside the
 * function. writeBanks takes finished banks and does no synthesis.
 */
#include "DemoBanks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

namespace mivex::demo
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925;

    /** A small generator of our own (xorshift64*), so the files never depend on a library's. */
    class Noise
    {
    public:
        // Xorshift maps zero to zero for ever, so seed 0 is replaced by 1 and gives the same
        // sequence as seed 1.
        explicit Noise (juce::uint64 s) : state (s != 0 ? s : 1) {}

        /** Uniform in [-1, 1). */
        double next() noexcept
        {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            // The shift keeps the top 53 bits, as many as a double holds exactly. Dividing by 2^52
            // gives [0, 2) and the subtraction moves that to [-1, 1): a shifted value of 2^52
            // becomes 0.
            return (double) ((state * 0x2545F4914F6CDD1DULL) >> 11) / 4503599627370496.0 - 1.0;
        }

        /** Uniform in [0, 1). */
        double unit() noexcept { return 0.5 * (next() + 1.0); }

    private:
        juce::uint64 state;
    };

    /** Two-pole resonant band-pass with unit gain at its centre. */
    class Resonator
    {
    public:
        Resonator (double hz, double bandwidthHz) noexcept { set (hz, bandwidthHz); }

        // Replaces the coefficients but leaves the delayed samples alone, so a sound can retune
        // the filter on every sample without restarting it, as the scrape in dust does.
        void set (double hz, double bandwidthHz) noexcept
        {
            // The pole radius stays below 1 for a positive bandwidth, which keeps the filter
            // stable; a narrower band rings longer. 120 Hz gives r = 0.9922 and a gain of 0.0078.
            const double r = std::exp (-juce::MathConstants<double>::pi * bandwidthHz / sampleRate);
            a1 = -2.0 * r * std::cos (twoPi * hz / sampleRate);
            a2 = r * r;
            gain = 1.0 - r;
        }

        double process (double x) noexcept
        {
            const double y = gain * (x - z2Input) - a1 * y1 - a2 * y2;
            z2Input = z1Input;
            z1Input = x;
            y2 = y1;
            y1 = y;
            return y;
        }

    private:
        double a1 = 0.0, a2 = 0.0, gain = 1.0;
        double y1 = 0.0, y2 = 0.0, z1Input = 0.0, z2Input = 0.0;
    };

    /** One-pole low-pass; high-pass as the input minus it. */
    class OnePole
    {
    public:
        explicit OnePole (double hz) : a (std::exp (-twoPi * hz / sampleRate)) {}
        double lowPass (double x) noexcept { return z = (1.0 - a) * x + a * z; }
        // Advances the same z as lowPass, so calling both for one sample would step the filter
        // twice.
        double highPass (double x) noexcept { return x - lowPass (x); }

    private:
        double a, z = 0.0;
    };

    double decay (double t, double seconds) { return std::exp (-t / seconds); }

    // Rounds, since a product just under a whole number would lose a sample if truncated. 0.95 s
    // gives 45600; anything over one second is cut to 48000.
    int samplesFor (double seconds) { return juce::jmin (maximumLength, (int) std::lround (seconds * sampleRate)); }

    /** Renders a sound, normalises it to a peak of 0.9 and fades its last 10 ms to exact zero, so the
        sample ends in silence wherever it is cut. */
    DemoSample make (const char* fileName, double seconds, const std::function<double (double t)>& sound)
    {
        DemoSample s;
        s.fileName = fileName;
        s.samples.resize ((size_t) samplesFor (seconds));

        double peak = 0.0;
        for (size_t i = 0; i < s.samples.size(); ++i)
        {
            // Rising order without gaps matters: many sounds add to a phase or step a filter per
            // call and do not work from t alone.
            const double v = sound ((double) i / sampleRate);
            s.samples[i] = (float) v;
            peak = juce::jmax (peak, std::abs (v));
        }

        // A silent sound gets gain 0 instead of a division by zero. The peak is taken before the
        // fade, so a sound that is loudest in its last 10 ms can end up under 0.9.
        const double gain = peak > 0.0 ? 0.9 / peak : 0.0;
        // 480 samples at 48 kHz. A shorter sound fades over its whole length, which also keeps the
        // unsigned subtraction below from wrapping.
        const size_t fade = juce::jmin (s.samples.size(), (size_t) (0.01 * sampleRate));
        const size_t fadeStart = s.samples.size() - fade;

        for (size_t i = 0; i < s.samples.size(); ++i)
        {
            double g = gain;
            // Half a cosine from just under 1 down to 0. The + 1 lets the last sample reach cos
            // (pi) = -1; step 240 of 480 gives a factor of 0.5.
            if (i >= fadeStart)
                g *= 0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi * (double) (i - fadeStart + 1) / (double) fade));
            s.samples[i] = (float) (s.samples[i] * g);
        }

        // Sets the zero outright, whatever the cosine rounds to. The sound must have at least one
        // sample.
        s.samples.back() = 0.0f;
        return s;
    }

    //==============================================================================
    DemoBank tavolin (Noise& noise)
    {
        // Wooden bars struck by a mallet: the partials of a tuned bar (1, 3.93, 9.54) decaying
        // faster the higher they lie, over a soft knock.
        struct Bar { const char* name; double hz; double length; };
        const Bar bars[] { { "01 Low Bar.wav", 110.0, 0.95 }, { "02 Bar C.wav", 130.81, 0.9 },
                           { "03 Bar D.wav", 146.83, 0.85 }, { "04 Bar E.wav", 164.81, 0.8 },
                           { "05 Bar G.wav", 196.0, 0.75 }, { "06 Bar A.wav", 220.0, 0.7 },
                           { "07 Bar C2.wav", 261.63, 0.6 }, { "08 Knock.wav", 523.25, 0.25 } };

        DemoBank bank { "Tavolin", {} };

        for (const auto& bar : bars)
        {
            // Each bar takes four draws, three phases and a seed. Separate initialisers run left
            // to right, while draws written as arguments of one call would have no fixed order.
            const double phase1 = noise.unit() * twoPi, phase2 = noise.unit() * twoPi, phase3 = noise.unit() * twoPi;
            const auto knockSeed = (juce::uint64) (noise.unit() * 1.0e12) + 1;

            bank.samples.push_back (make (bar.name, bar.length,
                                          [=, knock = Resonator (bar.hz * 6.0, bar.hz * 2.0), knockNoise = Noise (knockSeed)] (double t) mutable
            {
                // The random phases let the partials start away from zero; this 2 ms ramp, 96
                // samples, avoids a step there.
                const double attack = juce::jmin (1.0, t / 0.002);
                const double tone = std::sin (twoPi * bar.hz * t + phase1) * decay (t, bar.length * 0.3)
                                  + 0.35 * std::sin (twoPi * bar.hz * 3.93 * t + phase2) * decay (t, bar.length * 0.08)
                                  + 0.12 * std::sin (twoPi * bar.hz * 9.54 * t + phase3) * decay (t, bar.length * 0.03);
                const double hit = knock.process (knockNoise.next()) * decay (t, 0.006) * 6.0;
                return attack * tone + hit;
            }));
        }

        return bank;
    }

    DemoBank circuit (Noise& noise)
    {
        DemoBank bank { "Circuit", {} };
        const auto seedFor = [&noise] { return (juce::uint64) (noise.unit() * 1.0e12) + 1; };

        // A sine that falls from 150 to 45 Hz, with a click.
        bank.samples.push_back (make ("01 Kick.wav", 0.5, [phase = 0.0] (double t) mutable
        {
            const double hz = 45.0 + 105.0 * std::exp (-t / 0.03);
            // Adds up the phase because the pitch moves: hz is 150 at first and about 84 after 30
            // ms. Multiplying the current hz by t would apply it to the time already passed as
            // well.
            phase += twoPi * hz / sampleRate;
            return std::sin (phase) * decay (t, 0.18) + 0.3 * decay (t, 0.002);
        }));

        // A short tone under band-passed noise.
        bank.samples.push_back (make ("02 Snare.wav", 0.35, [n = Noise (seedFor()), r = Resonator (3500.0, 3000.0)] (double t) mutable
        {
            return 0.6 * std::sin (twoPi * 185.0 * t) * decay (t, 0.05) + 2.0 * r.process (n.next()) * decay (t, 0.09);
        }));

        // tail = tail makes a copy, because a C++17 lambda cannot capture a structured binding by
        // its name alone.
        for (const auto& [name, length, tail] : { std::tuple { "03 Closed Hat.wav", 0.12, 0.025 }, std::tuple { "04 Open Hat.wav", 0.6, 0.18 } })
        {
            bank.samples.push_back (make (name, length, [n = Noise (seedFor()), hp = OnePole (7000.0), tail = tail] (double t) mutable
            {
                return hp.highPass (n.next()) * decay (t, tail);
            }));
        }

        // Three bursts 10 ms apart, then a tail.
        bank.samples.push_back (make ("05 Clap.wav", 0.4, [n = Noise (seedFor()), r = Resonator (1200.0, 900.0)] (double t) mutable
        {
            // Open at 0 to 4, 10 to 14 and 20 to 24 ms. The filter keeps running through the gaps,
            // and the tail counts its time from 30 ms, so it begins at full level.
            const double burst = std::fmod (t, 0.01) < 0.004 && t < 0.03 ? 1.0 : 0.0;
            const double envelope = t < 0.03 ? burst : decay (t - 0.03, 0.08);
            return r.process (n.next()) * envelope;
        }));

        bank.samples.push_back (make ("06 Tom.wav", 0.5, [phase = 0.0] (double t) mutable
        {
            phase += twoPi * (140.0 + 80.0 * std::exp (-t / 0.05)) / sampleRate;
            return std::sin (phase) * decay (t, 0.15);
        }));

        bank.samples.push_back (make ("07 Rim.wav", 0.1, [] (double t)
        {
            return (std::sin (twoPi * 1700.0 * t) + 0.7 * std::sin (twoPi * 820.0 * t)) * decay (t, 0.012);
        }));

        // Two detuned squares through a band-pass.
        bank.samples.push_back (make ("08 Cowbell.wav", 0.5, [r = Resonator (700.0, 500.0)] (double t) mutable
        {
            const double square = (std::sin (twoPi * 540.0 * t) > 0.0 ? 1.0 : -1.0) + (std::sin (twoPi * 800.0 * t) > 0.0 ? 1.0 : -1.0);
            return r.process (square) * (0.3 * decay (t, 0.02) + decay (t, 0.12));
        }));

        return bank;
    }

    DemoBank dust (Noise& noise)
    {
        DemoBank bank { "Dust", {} };
        const auto seedFor = [&noise] { return (juce::uint64) (noise.unit() * 1.0e12) + 1; };

        // Sparse clicks of random size, thinning out.
        bank.samples.push_back (make ("01 Crackle.wav", 0.9, [n = Noise (seedFor()), lp = OnePole (6000.0)] (double t) mutable
        {
            // The chance of a click per sample: 0.004 means about 192 clicks a second at the
            // start, and about 71 after 0.4 s.
            const double density = 0.004 * decay (t, 0.4);
            const double click = n.unit() < density ? n.next() : 0.0;
            return lp.lowPass (click * 4.0);
        }));

        // Low-passed noise that swells and fades.
        bank.samples.push_back (make ("02 Breath.wav", 0.9, [n = Noise (seedFor()), lp = OnePole (900.0)] (double t) mutable
        {
            // 0.9 must equal the length given to make, or the swell would not close at the end.
            const double window = std::sin (juce::MathConstants<double>::pi * t / 0.9);
            return lp.lowPass (n.next()) * window * window;
        }));

        // Short sine grains at random pitches.
        bank.samples.push_back (make ("03 Grains.wav", 0.8, [n = Noise (seedFor()), hz = 600.0, start = 0.0] (double t) mutable
        {
            if (t - start >= 0.04)
            {
                start = t;
                // Up to three octaves above 300 Hz, spread evenly in pitch: a draw of 0.5 gives
                // about 849 Hz. The first grain keeps the initial 600 Hz.
                hz = 300.0 * std::pow (2.0, 3.0 * n.unit());
            }
            const double g = (t - start) / 0.04;
            return std::sin (twoPi * hz * (t - start)) * std::sin (juce::MathConstants<double>::pi * g) * decay (t, 0.4);
        }));

        // Inharmonic partials of a struck plate.
        bank.samples.push_back (make ("04 Metal.wav", 0.9, [] (double t)
        {
            const double ratios[] { 1.0, 1.41, 2.23, 2.87, 3.61, 4.17 };
            double v = 0.0;
            // Higher partials are quieter and die sooner: k = 5 has a sixth of the level and a 167
            // ms decay. k also offsets the phase, in radians. The bound must match the size of
            // ratios.
            for (int k = 0; k < 6; ++k)
                v += std::sin (twoPi * 310.0 * ratios[k] * t + k) * decay (t, 0.5 / (1.0 + 0.4 * k)) / (1.0 + k);
            return v;
        }));

        // A drop: a sine sweeping up.
        bank.samples.push_back (make ("05 Drip.wav", 0.3, [phase = 0.0] (double t) mutable
        {
            phase += twoPi * (400.0 + 1000.0 * (1.0 - std::exp (-t / 0.02))) / sampleRate;
            return std::sin (phase) * decay (t, 0.05);
        }));

        // Noise through a resonance sweeping from 500 Hz to 3 kHz.
        bank.samples.push_back (make ("06 Scrape.wav", 0.8, [n = Noise (seedFor()), r = Resonator (500.0, 120.0)] (double t) mutable
        {
            // Rises by equal ratios: about 1225 Hz at 0.4 s, half way through.
            r.set (500.0 * std::pow (6.0, t / 0.8), 120.0);
            return r.process (n.next()) * std::sin (juce::MathConstants<double>::pi * t / 0.8);
        }));

        // A sawtooth held for six samples at a time: a coarse buzz.
        bank.samples.push_back (make ("07 Buzz.wav", 0.7, [held = 0.0, count = 0] (double t) mutable
        {
            if (count++ % 6 == 0)
                held = 2.0 * std::fmod (110.0 * t, 1.0) - 1.0;
            return held * decay (t, 0.25);
        }));

        // Noise and a low tone rising to a sudden end.
        bank.samples.push_back (make ("08 Swell.wav", 0.8, [n = Noise (seedFor()), lp = OnePole (2000.0)] (double t) mutable
        {
            // Cubic, so only 0.125 is reached at 0.4 s. The level is highest at the very end,
            // where the fade in make closes it.
            const double rise = std::pow (t / 0.8, 3.0);
            return (0.5 * lp.lowPass (n.next()) + std::sin (twoPi * 98.0 * t)) * rise;
        }));

        return bank;
    }
}

std::vector<DemoBank> makeDemoBanks()
{
    // A fresh generator per call makes repeated calls return equal banks. The order of the three
    // calls below is part of the result.
    Noise noise (seed);
    std::vector<DemoBank> banks;
    banks.push_back (tavolin (noise));
    banks.push_back (circuit (noise));
    banks.push_back (dust (noise));
    return banks;
}

bool writeBanks (const std::vector<DemoBank>& banks, const juce::File& folder, juce::String& error)
{
    juce::WavAudioFormat wav;

    for (const auto& bank : banks)
    {
        const auto bankFolder = folder.getChildFile (bank.name);

        if (! bankFolder.createDirectory())
        {
            error = "cannot create " + bankFolder.getFullPathName();
            return false;
        }

        for (const auto& sample : bank.samples)
        {
            const auto file = bankFolder.getChildFile (sample.fileName);
            // A JUCE file stream opens an existing file at its end, so the old file goes first, or
            // the new data would follow it.
            file.deleteFile();

            std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
            std::unique_ptr<juce::AudioFormatWriter> writer;

            // One channel, 24 bits. On failure this returns null and the stream stays with its
            // unique_ptr, which closes it.
            if (stream != nullptr)
                writer.reset (wav.createWriterFor (stream.get(), sampleRate, 1, 24, {}, 0));

            if (writer == nullptr)
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }

            stream.release();  // the writer owns it now

            const float* channels[] { sample.samples.data() };
            if (! writer->writeFromFloatArrays (channels, 1, (int) sample.samples.size()))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
        }
    }

    return true;
}

} // namespace mivex::demo
