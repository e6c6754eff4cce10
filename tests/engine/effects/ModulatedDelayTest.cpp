#include "engine/effects/ModulatedDelay.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    // Set up as the processor does: depth 0.05, rate 1 Hz, then prepared.
    void prepareDelay (ModulatedDelay& delay, double fs, float amount)
    {
        delay.setDepth (0.05f);
        delay.setRate (1.0f);
        delay.setAmount (amount);
        delay.prepare (fs);
    }

    struct DelayRange
    {
        double lowest = 1.0e9, highest = -1.0e9;
    };

    // The cubic read reproduces a straight line exactly, so on a slow ramp the output's lag
    // behind the input is the delay itself. The ramp restarts every `period` samples; samples
    // close after a restart are skipped.
    DelayRange measureDelay (ModulatedDelay& delay, int numSamples, int period, int skip)
    {
        constexpr double slope = 1.0e-3;
        DelayRange range;

        for (int n = 0; n < numSamples; ++n)
        {
            const float x = (float) ((n % period) * slope);
            float l = x, r = -x;
            delay.processSample (l, r);

            if (n >= period && n % period >= skip)
            {
                const double lagL = (x - l) / slope, lagR = (-x - r) / -slope;
                EXPECT_NEAR (lagL, lagR, 1.0e-3) << n;
                range.lowest = std::min (range.lowest, lagL);
                range.highest = std::max (range.highest, lagL);
            }
        }

        return range;
    }
}

TEST (ModulatedDelay, SpanIsTwoMillisecondsAndFitsTheMemory)
{
    struct Row { double fs; int span; };
    for (const auto& row : { Row { 44100.0, 88 }, Row { 48000.0, 96 }, Row { 96000.0, 192 },
                             Row { 192000.0, 384 }, Row { 384000.0, ModulatedDelay::maximumSpan } })
    {
        ModulatedDelay delay;
        delay.prepare (row.fs);
        EXPECT_EQ (delay.getSpan(), row.span) << row.fs;
    }
    EXPECT_EQ (ModulatedDelay::maximumSpan + ModulatedDelay::minimumDelay, ModulatedDelay::bufferLength - 1);
}

TEST (ModulatedDelay, DelayStaysBetweenThreeSamplesAndTheSweepDepth)
{
    for (const double fs : { 44100.0, 48000.0 })
    {
        ModulatedDelay delay;
        prepareDelay (delay, fs, 1.0f);

        // With the processor's settings the sweep is 0.05 of the span around a fixed 3 samples.
        const double top = 3.0 + 0.05 * delay.getSpan();
        const auto range = measureDelay (delay, (int) (20 * fs), 1000, 10);

        EXPECT_GE (range.lowest, 3.0 - 1.0e-3) << fs;
        EXPECT_LE (range.highest, top + 1.0e-3) << fs;
        // The sine sweeps the whole depth within 20 s.
        EXPECT_LT (range.lowest, 3.0 + 0.01) << fs;
        EXPECT_GT (range.highest, top - 0.02) << fs;
    }
}

TEST (ModulatedDelay, FullDepthSweepReadsOnlyValidMemory)
{
    // An amount of 20 drives the depth to 1: the sweep covers the whole span, which at 384 kHz
    // is held to what fits the 400-sample memory.
    for (const double fs : { 48000.0, 384000.0 })
    {
        ModulatedDelay delay;
        prepareDelay (delay, fs, 20.0f);

        const double top = 3.0 + delay.getSpan();
        const auto range = measureDelay (delay, (int) (10 * fs), 2000, ModulatedDelay::bufferLength + 4);

        EXPECT_GE (range.lowest, 3.0 - 1.0e-2) << fs;
        EXPECT_LE (range.highest, top + 1.0e-2) << fs;
        EXPECT_GT (range.highest, top - 0.5) << fs;
    }
}

TEST (ModulatedDelay, ZeroAmountPassesSamplesThroughBitExactly)
{
    ModulatedDelay delay;
    prepareDelay (delay, 48000.0, 0.0f);

    juce::Random random (17);
    for (int n = 0; n < 48000; ++n)
    {
        const float x = random.nextFloat() * 2.0f - 1.0f, y = random.nextFloat() - 0.5f;
        float l = x, r = y;
        delay.processSample (l, r);
        ASSERT_EQ (l, x) << n;
        ASSERT_EQ (r, y) << n;
    }
}

TEST (ModulatedDelay, SwitchingTheAmountBackOnStartsFromAFilledMemory)
{
    ModulatedDelay delay;
    prepareDelay (delay, 48000.0, 0.0f);

    for (int n = 0; n < 1000; ++n)
    {
        float l = 0.5f, r = 0.5f;
        delay.processSample (l, r);
    }

    // The first sample after switching on is already delayed, and the memory is full of 0.5.
    delay.setAmount (1.0f);
    float l = 0.0f, r = 0.0f;
    delay.processSample (l, r);
    EXPECT_NEAR (l, 0.5f, 1.0e-6f);
    EXPECT_NEAR (r, 0.5f, 1.0e-6f);
}

} // namespace mivex
