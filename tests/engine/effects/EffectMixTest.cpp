#include "engine/effects/EffectMix.h"
#include "support/EffectTestSupport.h"

#include <gtest/gtest.h>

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
            processMixedWithEnable<Law> (left, right, 3, mix, enable, wet);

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
    processMixedWithEnable<CentreFullMixLaw> (left.data(), right.data(), (int) left.size(), mix, enable, wet);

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
    processMixedWithEnable<CentreFullMixLaw> (left, right, 4, mix, enable, wet);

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
    processMixedWithEnable<CentreFullMixLaw> (left.data(), right.data(), 10, mix, enable, wet);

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
    processMixedWithEnable<RaisedCrossfadeMixLaw> (left.data(), right.data(), steps, mix, enable,
                                                   [] (float& l, float&) { l = 0.0f; });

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
    // enable ramps, an enable fading off inside a block, one settled off and blocks longer than
    // the wet run.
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

        KnownWet perSample;
        processMixedWithEnable<CentreFullMixLaw> (expectedLeft.data(), expectedRight.data(), row.length, mixA, enableA, perSample);

        int calls = 0;
        for (int start = 0, size = 7; start < row.length; start += size, size = size * 5 % 331 + 1)
        {
            const int n = std::min (size, row.length - start);
            processBlocksMixedWithEnable<CentreFullMixLaw> (left.data() + start, right.data() + start, n, mixB, enableB,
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

} // namespace mivex
