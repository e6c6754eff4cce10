/*
 * Tests the octave effect against a formula for its band response and against second instances of
 * itself that must agree exactly. The response test sends a small impulse through filterSample and
 * compares the result with expectedBandGain, which works from a band table kept here. The process
 * tests add the mix and enable smoothers; with both settled at 1 the output is 1.5 times what
 * filterSample gives. The filters carry state from sample to sample, so compared instances are
 * prepared alike and fed the same samples in the same order.
 */
#include "engine/effects/OctaveEffect.h"
#include "support/FrequencyResponse.h"
#include "support/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    using test::settledAt;

    // Prepared and tuned the way the processor does it: prepare, the mapping's band, reset.
    void prepareForBand (OctaveEffect& octave, double sampleRate, int band)
    {
        octave.prepare (sampleRate);
        octave.setBand (band);
        octave.reset();
    }

    struct BandEdges
    {
        double lower, upper, resonance;
    };

    // The band table, as the effect's users know it (centre label, edges in Hz, resonance).
    const BandEdges expectedBands[OctaveEffect::numBands] = {
        { 20, 37, 0.8232 },     { 45, 94, 0.8232 },     { 90, 193, 0.8232 },    { 180, 356, 0.8232 },
        { 363, 726, 0.8232 },   { 666, 1500, 0.8232 },  { 1400, 2900, 0.79 },   { 2900, 5700, 0.79 },
        { 5500, 11100, 0.8232 }, { 10900, 20000, 0.8232 },
    };

    // f and fc must share a unit, since only their relation matters. Where s reaches j the
    // denominator shrinks to 2Rj, so the gain there is 1 / (2R): about 2.83 for a resonance of
    // 0.8232 (R = 0.1768).
    std::complex<double> highPass (double f, double fc, double R)
    {
        const auto s = test::bilinearS (f, fc);
        return s * s / (s * s + 2.0 * R * s + 1.0);
    }

    std::complex<double> lowPass (double f, double fc, double R)
    {
        const auto s = test::bilinearS (f, fc);
        return 1.0 / (s * s + 2.0 * R * s + 1.0);
    }

    // Small-signal gain of the band (frequencies in cycles per sample): two stages of
    // high-pass then low-pass with damping 1 - resonance, then erf, whose slope at 0 is 2 / sqrt(pi).
    std::complex<double> expectedBandGain (const BandEdges& band, double f, double fs)
    {
        const double R = 1.0 - band.resonance;
        const auto stage = highPass (f, band.lower / fs, R) * lowPass (f, band.upper / fs, R);
        // The stage is squared because two identical ones run in series; the erf slope, about
        // 1.128, counts once.
        return 2.0 / std::sqrt (test::pi) * stage * stage;
    }

    // The band's response to a small impulse, scaled back to unit input, once the retune's
    // ramps have run out on silence.
    std::vector<float> smallImpulseResponse (OctaveEffect& octave, double fs, bool left)
    {
        auto step = [&octave] (float& l, float& r) { octave.filterSample (l, r); };
        // At a level of 1e-3, erf strays from its tangent by a relative x * x / 3, about 3e-7, far
        // below the 2e-3 tolerance of the comparison.
        return test::withoutDecayedTail (test::smallImpulseResponse (step, fs, left, 1.0e-3f, 0.05, 3.0));
    }
}

TEST (OctaveEffect, SmallSignalResponseMatchesTheAnalyticCascade)
{
    for (const double fs : { 48000.0, 44100.0 })
    {
        for (int b = 0; b < OctaveEffect::numBands; ++b)
        {
            for (const bool left : { true, false })
            {
                // A fresh instance for each case keeps the ringing of one impulse out of the next
                // measurement.
                OctaveEffect octave;
                prepareForBand (octave, fs, b);
                const auto h = smallImpulseResponse (octave, fs, left);

                const auto& band = expectedBands[b];
                // The geometric mean is the middle of the band on a logarithmic axis: 363 and 726
                // Hz give about 513 Hz.
                const double centre = std::sqrt (band.lower * band.upper);

                for (const double f : { band.lower * 0.5, band.lower, centre, band.upper, band.upper * 2.0 })
                {
                    // Leaves out points close to or above Nyquist. At 48 kHz the limit is 21600
                    // Hz, so the top band is still checked at its 20000 Hz edge but not at 40000;
                    // at 44.1 kHz the limit is 19845 Hz and that edge drops out too.
                    if (f > 0.45 * fs)
                        continue;

                    const auto measured = test::responseAt (h, f / fs);
                    const auto expected = expectedBandGain (band, f / fs, fs);
                    // The difference is complex, so a phase error fails as well as a wrong level,
                    // and the relative bound stays strict outside the band where the gain is
                    // small.
                    EXPECT_LT (std::abs (measured - expected), 2.0e-3 * std::abs (expected))
                        << "band " << b << (left ? " left" : " right") << " at " << f << " Hz, " << fs
                        << " Hz: measured " << std::abs (measured) << " expected " << std::abs (expected);
                }
            }
        }
    }
}

TEST (OctaveEffect, MixEndsGiveRaisedDryOrRaisedBand)
{
    constexpr double fs = 48000.0;
    juce::Random random (7);
    std::vector<float> inL (4800), inR (4800);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = random.nextFloat() * 2.0f - 1.0f;
        inR[i] = random.nextFloat() * 2.0f - 1.0f;
    }

    {
        OctaveEffect octave;
        prepareForBand (octave, fs, 5);
        auto mix = settledAt (0.0f), enable = settledAt (1.0f);
        auto l = inL, r = inR;
        octave.process (l.data(), r.data(), (int) l.size(), mix, enable);
        for (size_t i = 0; i < l.size(); ++i)
        {
            // Exact equality is possible because a wet gain of 0 adds nothing but a zero to the
            // raised input.
            ASSERT_EQ (l[i], 1.5f * inL[i]) << i;
            ASSERT_EQ (r[i], 1.5f * inR[i]) << i;
        }
    }

    {
        // The effect has no randomness: a second instance gives the band alone.
        OctaveEffect octave, reference;
        prepareForBand (octave, fs, 5);
        prepareForBand (reference, fs, 5);
        auto mix = settledAt (1.0f), enable = settledAt (1.0f);
        auto l = inL, r = inR;
        octave.process (l.data(), r.data(), (int) l.size(), mix, enable);
        for (size_t i = 0; i < l.size(); ++i)
        {
            // filterSample overwrites its arguments, so it works on copies and inL and inR stay
            // intact.
            float bl = inL[i], br = inR[i];
            reference.filterSample (bl, br);
            ASSERT_EQ (l[i], 1.5f * bl) << i;
            ASSERT_EQ (r[i], 1.5f * br) << i;
        }
    }
}

TEST (OctaveEffect, FullScaleNoiseStaysWithinTheSaturatedRange)
{
    constexpr double fs = 48000.0;
    juce::Random random (11);

    for (const int b : { 0, 4, 7, 9 })
    {
        OctaveEffect octave;
        prepareForBand (octave, fs, b);
        auto mix = settledAt (1.0f), enable = settledAt (1.0f);

        std::vector<float> l (96000), r (96000);
        for (size_t i = 0; i < l.size(); ++i)
        {
            l[i] = random.nextBool() ? 1.0f : -1.0f;
            r[i] = random.nextFloat() * 2.0f - 1.0f;
        }

        octave.process (l.data(), r.data(), (int) l.size(), mix, enable);

        for (size_t i = 0; i < l.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i]));
            // erf never exceeds 1 in magnitude and the wet gain at mix 1 is 1.5, which gives the
            // bound however strongly the filters resonate.
            ASSERT_LE (std::abs (l[i]), 1.5f) << "band " << b << " sample " << i;
            ASSERT_LE (std::abs (r[i]), 1.5f) << "band " << b << " sample " << i;
        }
    }
}

TEST (OctaveEffect, RepeatedOrUnknownBandLeavesTheFiltersAlone)
{
    constexpr double fs = 48000.0;
    OctaveEffect changed, reference;
    prepareForBand (changed, fs, 3);
    prepareForBand (reference, fs, 3);

    // Start a retune, then repeat it and give an unknown band while it glides.
    changed.setBand (6);
    // The reference gets this one call only, so any later difference comes from the extra calls on
    // the other instance.
    reference.setBand (6);

    juce::Random random (3);
    for (int n = 0; n < 4800; ++n)
    {
        if (n == 100)
            changed.setBand (6);
        if (n == 200)
        {
            // The unknown number is reported by getBand, yet the filters must keep gliding towards
            // band 6.
            changed.setBand (42);
            EXPECT_EQ (changed.getBand(), 42);
        }
        // Going from 42 back to 6 changes the stored number but must not restart the glide, which
        // takes 480 samples and is still running here.
        if (n == 300)
            changed.setBand (6);

        const float x = random.nextFloat() - 0.5f;
        float a = x, b = -x, c = x, d = -x;
        changed.filterSample (a, b);
        reference.filterSample (c, d);
        ASSERT_EQ (a, c) << n;
        ASSERT_EQ (b, d) << n;
    }
}

TEST (OctaveEffect, SettledOffPassesUnchanged)
{
    OctaveEffect octave;
    prepareForBand (octave, 48000.0, 2);
    auto mix = settledAt (0.7f), enable = settledAt (0.0f);
    // The 2.0 would come out changed if the saturator or the mix gains touched it.
    float l[3] = { 0.5f, -0.25f, 2.0f }, r[3] = { 0.1f, 0.2f, 0.3f };
    octave.process (l, r, 3, mix, enable);
    EXPECT_EQ (l[2], 2.0f);
    EXPECT_EQ (r[0], 0.1f);
}

TEST (OctaveEffect, AnyBlockLengthGivesTheSameSound)
{
    // No block-sized memory: a host block of any length runs whole.
    OctaveEffect whole, chunked;
    prepareForBand (whole, 48000.0, 6);
    prepareForBand (chunked, 48000.0, 6);

    test::expectAnyBlockLengthGivesTheSameSound (whole, chunked, 0.3f, 9, 30000);
}

TEST (OctaveEffect, BlocksGiveTheSamplesOfFilterSampleThroughARetune)
{
    // The block runs the filters' settled step once a retune has landed and the gliding step
    // while it runs: either way each sample is filterSample's.
    constexpr double fs = 48000.0;
    OctaveEffect blocks, samples;
    prepareForBand (blocks, fs, 2);
    prepareForBand (samples, fs, 2);

    juce::Random random (13);
    std::vector<float> l (4000), r (4000);
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = random.nextFloat() - 0.5f;
        r[i] = random.nextFloat() * 2.0f - 1.0f;
    }
    auto expectedL = l, expectedR = r;

    auto mix = settledAt (1.0f), enable = settledAt (1.0f);
    blocks.process (l.data(), r.data(), 1000, mix, enable);
    blocks.setBand (8);   // glides over the next 480 samples
    // This block ends 180 samples before the glide does, so the retune lands inside the next block
    // and the switch between the two steps is covered there.
    blocks.process (l.data() + 1000, r.data() + 1000, 300, mix, enable);
    blocks.process (l.data() + 1300, r.data() + 1300, 2700, mix, enable);

    for (size_t i = 0; i < l.size(); ++i)
    {
        // The band changes before sample 1000 is filtered, matching the setBand call between the
        // first two blocks.
        if (i == 1000)
            samples.setBand (8);
        samples.filterSample (expectedL[i], expectedR[i]);
        ASSERT_EQ (l[i], 1.5f * expectedL[i]) << i;
        ASSERT_EQ (r[i], 1.5f * expectedR[i]) << i;
    }
}

} // namespace mivex
