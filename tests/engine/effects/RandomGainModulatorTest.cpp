/*
 * Feeds known signals through a stereo modulator and judges the gain by what comes out: a signal
 * of ones comes back as the gain itself. The block test bounds that gain by the depth and jitter
 * constants at three sample rates and requires the channels to differ, while the single-sample
 * test checks that the input's sign and size are kept.
 */
#include "engine/effects/RandomGainModulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mivex
{

TEST (RandomGainModulator, GainWobblesWithinItsRangeAndNeverExceedsOne)
{
    // Each target is 1 minus (a random step of at most its depth plus white jitter); the gain
    // follows its targets, so it stays between the lowest target and 1.
    const float lowestLeft = 1.0f - RandomGainModulator::leftStepDepth - RandomGainModulator::leftJitter;
    const float lowestRight = 1.0f - RandomGainModulator::rightStepDepth - RandomGainModulator::rightJitter;
    EXPECT_NEAR (lowestLeft, 0.8908f, 1.0e-6f);
    EXPECT_NEAR (lowestRight, 0.90144f, 1.0e-6f);

    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        RandomGainModulator modulator;
        modulator.prepare (fs);

        // At 44100 Hz this is 882000 samples, so the last call gets the 336 left over after 1722
        // full blocks.
        const int total = (int) (20 * fs);
        std::vector<float> left ((size_t) total, 1.0f), right ((size_t) total, 1.0f);
        for (int start = 0; start < total; start += 512)
            modulator.process (left.data() + start, right.data() + start, std::min (512, total - start));

        const auto [minL, maxL] = std::minmax_element (left.begin(), left.end());
        const auto [minR, maxR] = std::minmax_element (right.begin(), right.end());

        EXPECT_GE (*minL, lowestLeft) << fs;
        EXPECT_LE (*maxL, 1.0f) << fs;
        EXPECT_GE (*minR, lowestRight) << fs;
        EXPECT_LE (*maxR, 1.0f) << fs;

        // It does wobble, and the channels wobble independently.
        EXPECT_GT (*maxL - *minL, 0.005f) << fs;
        EXPECT_GT (*maxR - *minR, 0.005f) << fs;

        int differing = 0;
        for (int i = 0; i < total; ++i)
            differing += left[(size_t) i] != right[(size_t) i] ? 1 : 0;
        EXPECT_GT (differing, total / 2) << fs;
    }
}

TEST (RandomGainModulator, ScalesTheSignalByTheGain)
{
    RandomGainModulator a;
    a.prepare (48000.0);

    float left = -0.5f, right = 0.25f;
    for (int i = 0; i < 48000; ++i)
    {
        // processSample works in place, so the inputs are set again on each pass; otherwise the
        // gains would multiply up.
        left = -0.5f;
        right = 0.25f;
        a.processSample (left, right);
        // The left sample is negative, so the lowest gain gives its upper bound: -0.5 * 0.89 =
        // -0.445.
        ASSERT_LE (left, -0.5f * 0.89f);
        ASSERT_GE (left, -0.5f);
        ASSERT_GE (right, 0.25f * 0.89f);
        ASSERT_LE (right, 0.25f);
    }
}

} // namespace mivex
