#include "engine/effects/EffectMix.h"
#include "support/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace mivex
{
namespace
{
    using test::settledAt;

    // A stand-in effect whose wet output is known: it negates and halves the left input and
    // adds a fixed offset on the right, and counts its calls.
    struct KnownWet
    {
        int calls = 0;
        void operator() (float& l, float& r) { ++calls; l = -0.5f * l; r = r + 0.25f; }
    };

    struct MixRow
    {
        float mix, dry, wet;
    };

    template <typename Law>
    void expectGains (const std::vector<MixRow>& rows)
    {
        for (const auto& row : rows)
        {
            auto mix = settledAt (row.mix);
            auto enable = settledAt (1.0f);

            float left[3] = { 0.8f, -0.3f, 0.1f }, right[3] = { 0.2f, 0.6f, -0.9f };
            float inL[3], inR[3];
            std::copy (left, left + 3, inL);
            std::copy (right, right + 3, inR);

            KnownWet wet;
            InstantMixGains<Law> gains;
            processMixedWithEnable (left, right, 3, mix, enable, gains, wet);

            EXPECT_EQ (wet.calls, 3);
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_NEAR (left[i], row.wet * (-0.5f * inL[i]) + row.dry * inL[i], 1e-6f) << "mix " << row.mix;
                EXPECT_NEAR (right[i], row.wet * (inR[i] + 0.25f) + row.dry * inR[i], 1e-6f) << "mix " << row.mix;
            }
        }
    }
}

TEST (EffectMix, EchoAndPhaserLawKeepsBothFullAtTheMiddle)
{
    // dry 1 up to the middle, then (1 - m) x 1.8; wet m x 1.8 up to the middle, then 1.
    expectGains<CentreFullMixLaw> ({
        { 0.0f,   1.0f,                   0.0f },
        { 0.25f,  1.0f,                   0.45f },
        { 0.5f,   1.0f,                   1.0f },
        { 0.501f, (1.0f - 0.501f) * 1.8f, 1.0f },
        { 0.75f,  0.45f,                  1.0f },
        { 1.0f,   0.0f,                   1.0f },
    });
}

TEST (EffectMix, OctaveLawIsARaisedCrossfade)
{
    expectGains<RaisedCrossfadeMixLaw> ({
        { 0.0f,  1.5f,   0.0f },
        { 0.25f, 1.125f, 0.375f },
        { 0.5f,  0.75f,  0.75f },
        { 1.0f,  0.0f,   1.5f },
    });
}

TEST (EffectMix, EnableRampCrossfadesTheMixWithTheInput)
{
    constexpr int steps = 8;
    auto mix = settledAt (0.25f);
    LinearSmoother enable;
    enable.setSampleRate (48000.0);
    enable.steps = steps;
    enable.setCurrentAndTarget (0.0f);
    enable.setTarget (1.0f);

    std::vector<float> left (steps + 4, 0.5f), right (steps + 4, -0.5f);
    KnownWet wet;
    InstantMixGains<CentreFullMixLaw> gains;
    processMixedWithEnable (left.data(), right.data(), (int) left.size(), mix, enable, gains, wet);

    for (int i = 0; i < (int) left.size(); ++i)
    {
        const float e = i < steps ? (float) (i + 1) / (float) steps : 1.0f;   // a linear ramp from 0
        const float mixedL = 0.45f * (-0.25f) + 1.0f * 0.5f;
        const float mixedR = 0.45f * (-0.25f) + 1.0f * -0.5f;
        EXPECT_NEAR (left[(size_t) i], (1.0f - e) * 0.5f + e * mixedL, 1e-6f) << i;
        EXPECT_NEAR (right[(size_t) i], (1.0f - e) * -0.5f + e * mixedR, 1e-6f) << i;
    }
}

TEST (EffectMix, SettledOffPassesTheBlockAndStandsTheEffectStill)
{
    auto mix = settledAt (0.5f);
    auto enable = settledAt (0.0f);
    float left[4] = { 0.1f, 0.2f, 0.3f, 0.4f }, right[4] = { -0.1f, -0.2f, -0.3f, -0.4f };

    KnownWet wet;
    InstantMixGains<CentreFullMixLaw> gains;
    processMixedWithEnable (left, right, 4, mix, enable, gains, wet);

    EXPECT_EQ (wet.calls, 0);
    EXPECT_EQ (left[3], 0.4f);
    EXPECT_EQ (right[0], -0.1f);
}

TEST (EffectMix, FadingOutStopsTheEffectOnceTheRampEnds)
{
    constexpr int steps = 4;
    auto mix = settledAt (1.0f);
    LinearSmoother enable;
    enable.setSampleRate (48000.0);
    enable.steps = steps;
    enable.setCurrentAndTarget (1.0f);
    enable.setTarget (0.0f);

    std::vector<float> left (10, 1.0f), right (10, 1.0f);
    KnownWet wet;
    InstantMixGains<CentreFullMixLaw> gains;
    processMixedWithEnable (left.data(), right.data(), 10, mix, enable, gains, wet);

    EXPECT_EQ (wet.calls, steps);
    for (int i = steps; i < 10; ++i)
        EXPECT_EQ (left[(size_t) i], 1.0f) << i;
}

TEST (EffectMix, MixSmootherAdvancesOncePerProcessedSample)
{
    constexpr int steps = 10;
    LinearSmoother mix;
    mix.setSampleRate (48000.0);
    mix.steps = steps;
    mix.setCurrentAndTarget (0.0f);
    mix.setTarget (0.5f);
    auto enable = settledAt (1.0f);

    std::vector<float> left (steps, 1.0f), right (steps, 1.0f);
    InstantMixGains<RaisedCrossfadeMixLaw> gains;
    processMixedWithEnable (left.data(), right.data(), steps, mix, enable, gains, [] (float& l, float&) { l = 0.0f; });

    for (int i = 0; i < steps; ++i)
    {
        const float m = 0.5f * (float) (i + 1) / (float) steps;
        EXPECT_NEAR (left[(size_t) i], 1.5f * (1.0f - m), 1e-6f) << i;
    }
    EXPECT_FALSE (mix.isRamping());
}

TEST (EffectMix, BlockFormGivesThePerSampleFormsSamples)
{
    // The block form (wet runs handed over whole, settled gains in a loop of their own) against
    // the per-sample form: the same samples and the same number of wet samples, through mix and
    // enable ramps (the gains gliding across the middle), an enable fading off inside a block,
    // one settled off and blocks longer than the wet run.
    struct Row { float mixFrom, mixTo, enableFrom, enableTo; int length; };
    const Row rows[] = {
        { 0.5f, 0.5f, 1.0f, 1.0f, 700 },   // settled throughout
        { 0.2f, 0.9f, 1.0f, 1.0f, 300 },   // mix ramp across the first blocks
        { 0.7f, 0.7f, 0.0f, 1.0f, 600 },   // fading on
        { 0.3f, 0.6f, 1.0f, 0.0f, 600 },   // fading off, then stopping
        { 0.5f, 0.5f, 0.0f, 0.0f, 100 },   // settled off
    };

    for (const auto& row : rows)
    {
        const auto smoother = [] (float from, float to)
        {
            LinearSmoother s;
            s.setSampleRate (48000.0);
            s.steps = 130;
            s.setCurrentAndTarget (from);
            s.setTarget (to);
            return s;
        };
        auto mixA = smoother (row.mixFrom, row.mixTo), enableA = smoother (row.enableFrom, row.enableTo);
        auto mixB = mixA, enableB = enableA;

        std::vector<float> left ((size_t) row.length), right ((size_t) row.length);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = (float) std::sin (0.01 * (double) i);
            right[i] = (float) std::cos (0.03 * (double) i);
        }
        auto expectedLeft = left, expectedRight = right;

        GlidingMixGains<CentreFullMixLaw> gainsA;
        gainsA.prepare (48000.0);
        auto gainsB = gainsA;

        KnownWet perSample;
        processMixedWithEnable (expectedLeft.data(), expectedRight.data(), row.length, mixA, enableA, gainsA, perSample);

        int calls = 0;
        for (int start = 0, size = 7; start < row.length; start += size, size = size * 5 % 331 + 1)
        {
            const int n = std::min (size, row.length - start);
            processBlocksMixedWithEnable (left.data() + start, right.data() + start, n, mixB, enableB, gainsB,
                                          [&calls] (float* l, float* r, int count)
                                          {
                                              KnownWet wet;
                                              for (int i = 0; i < count; ++i)
                                                  wet (l[i], r[i]);
                                              calls += wet.calls;
                                          });
        }

        EXPECT_EQ (calls, perSample.calls) << "row of length " << row.length;
        EXPECT_EQ (left, expectedLeft) << "row of length " << row.length;
        EXPECT_EQ (right, expectedRight) << "row of length " << row.length;
    }
}

namespace
{
    /** The dry gain on the left (the input is 1, the wet output 0) and the wet gain on the right
        (the input is 0, the wet output 1), sample by sample, from the block form. */
    template <typename MixGains>
    void renderGains (LinearSmoother& mix, MixGains& gains, int length, std::vector<float>& dry, std::vector<float>& wet)
    {
        auto enable = test::settledAt (1.0f);
        dry.assign ((size_t) length, 1.0f);
        wet.assign ((size_t) length, 0.0f);
        processBlocksMixedWithEnable (dry.data(), wet.data(), length, mix, enable, gains,
                                      [] (float* l, float* r, int n) { std::fill (l, l + n, 0.0f); std::fill (r, r + n, 1.0f); });
    }

    LinearSmoother rampingMix (float from, float to)
    {
        LinearSmoother mix;
        mix.setSampleRate (48000.0);
        mix.reset (0.01);    // a parameter's own 10 ms ramp
        mix.setCurrentAndTarget (from);
        mix.setTarget (to);
        return mix;
    }
}

TEST (EffectMix, GlidingGainsRestOnTheLawsValuesAtEveryMix)
{
    std::vector<float> mixes;
    for (int k = 0; k <= 100; ++k)
        mixes.push_back ((float) k / 100.0f);
    for (float m : { 0.499f, 0.4999f, 0.5001f, 0.501f, 0.2525f, 0.7475f })
        mixes.push_back (m);

    for (float m : mixes)
    {
        // Arriving from either side of the middle, through a ramp and the glide behind it.
        for (float from : { 0.0f, 0.5f, 1.0f })
        {
            auto mix = rampingMix (from, m);
            GlidingMixGains<CentreFullMixLaw> gains;
            gains.prepare (48000.0);
            gains.settle (from);

            std::vector<float> dry, wet;
            renderGains (mix, gains, 2400, dry, wet);    // 10 ms of ramp, 5 ms of glide and more

            ASSERT_FALSE (gains.isGliding()) << m;
            EXPECT_EQ (dry.back(), CentreFullMixLaw::dryGain (m)) << "mix " << m << " from " << from;
            EXPECT_EQ (wet.back(), CentreFullMixLaw::wetGain (m)) << "mix " << m << " from " << from;
        }
    }
}

TEST (EffectMix, GlidingGainsCrossTheMiddleOverMilliseconds)
{
    // The law steps by 0.1 of each gain between 0.499 and 0.501; across a ramp through the middle
    // each glided gain moves no more per sample than the ramp's own slope (1.8 x 0.2 / 480) and a
    // five-millisecond share of the step.
    for (const auto& [from, to] : { std::pair { 0.4f, 0.6f }, std::pair { 0.6f, 0.4f } })
    {
        auto mix = rampingMix (from, to);
        GlidingMixGains<CentreFullMixLaw> gains;
        gains.prepare (48000.0);
        gains.settle (from);

        std::vector<float> dry, wet;
        renderGains (mix, gains, 2400, dry, wet);

        const float largestStep = 1.8f * 0.2f / 480.0f + 0.11f / 240.0f;
        float previousDry = CentreFullMixLaw::dryGain (from), previousWet = CentreFullMixLaw::wetGain (from);
        for (size_t i = 0; i < dry.size(); ++i)
        {
            ASSERT_LE (std::abs (dry[i] - previousDry), largestStep) << "from " << from << " at " << i;
            ASSERT_LE (std::abs (wet[i] - previousWet), largestStep) << "from " << from << " at " << i;
            previousDry = dry[i];
            previousWet = wet[i];
        }

        // The law itself jumps in one sample.
        EXPECT_GT (std::abs (CentreFullMixLaw::dryGain (0.4999f) - CentreFullMixLaw::dryGain (0.5001f)), 10.0f * largestStep);
        EXPECT_EQ (dry.back(), CentreFullMixLaw::dryGain (to));
        EXPECT_EQ (wet.back(), CentreFullMixLaw::wetGain (to));
    }
}

TEST (EffectMix, AMixSetWithoutARampMovesTheGlidingGainsAtOnce)
{
    // Set while no audio runs (a preset load, a first block): the first sample already has the
    // law's gains.
    auto mix = test::settledAt (0.25f);
    GlidingMixGains<CentreFullMixLaw> gains;
    gains.prepare (48000.0);
    gains.settle (0.9f);

    std::vector<float> dry, wet;
    renderGains (mix, gains, 4, dry, wet);
    EXPECT_EQ (dry.front(), 1.0f);
    EXPECT_EQ (wet.front(), CentreFullMixLaw::wetGain (0.25f));
}

} // namespace mivex
