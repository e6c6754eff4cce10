/*
 * Measures gain ramps by running them over constant buffers, then checks how a processor's bypass
 * switch restarts them. After prepareGainRamps a ramp leaves the signal alone until restart() is
 * called; then ramp 0 climbs from 0 to 1 and ramp 2 falls from 1 to 0 by one step per sample. In
 * the processor, switching bypass on restarts ramps 1 and 2 and switching it off restarts ramps 0
 * and 3, so each change pairs a fade-in with a fade-out.
 */
#include "core/vantle/GainRamp.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using vantle::GainRamp;

namespace
{
    // With an input of 1.0 everywhere, the samples left after process() are the gains themselves.
    juce::AudioBuffer<float> ones (int channels, int samples)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0f, samples);
        return b;
    }
}

TEST (GainRamp, FadeOutFallsLinearlyToTheFloorAndStays)
{
    GainRamp ramps[4];
    vantle::prepareGainRamps (ramps, 48000.0, 20.0);
    // 20 ms at 48000 Hz is 48000 x 0.02 = 960 samples, so each sample moves the gain by 1/960.
    EXPECT_FLOAT_EQ (ramps[2].step, 1.0f / 960.0f);

    auto& out = ramps[2];
    out.restart();
    auto buffer = ones (2, 2000);
    out.process (buffer, 2000);

    for (int i = 0; i < 960; ++i)
    {
        const float expected = 1.0f - (float) i / 960.0f;
        ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-4f) << i;
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
    }

    // Sample 960 is in neither loop, because 960 rounded steps need not add up to exactly 1. From
    // 961 on the gain must be exactly 0.
    for (int i = 961; i < 2000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;
}

TEST (GainRamp, FadeInRisesToOneAndThenLeavesTheSignalAlone)
{
    GainRamp ramps[4];
    vantle::prepareGainRamps (ramps, 48000.0, 20.0);

    auto untouched = ones (1, 100);
    ramps[0].process (untouched, 100); // prepared ramps are finished: no change
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (untouched.getSample (0, i), 1.0f);

    ramps[0].restart();
    auto buffer = ones (1, 2000);
    ramps[0].process (buffer, 2000);

    for (int i = 0; i < 960; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), (float) i / 960.0f, 1.0e-4f) << i;
    for (int i = 961; i < 2000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 1.0f) << i;
}

TEST (GainRamp, BypassSwitchRestartsRampsOnlyOnChange)
{
    mivex::test::ProcessorHarness harness;
    auto& p = *harness.processor;
    auto& ramps = p.bypassRamps;

    EXPECT_FALSE (p.bypassed);
    p.setBypassed (true);
    EXPECT_TRUE (p.bypassed);
    EXPECT_FLOAT_EQ (ramps[2].gain, 1.0f); // fade-out restarted
    EXPECT_FLOAT_EQ (ramps[1].gain, 0.0f); // fade-in restarted

    // A restart would put this back to 1.0, so a gain still at 0.5 shows that none took place.
    ramps[2].gain = 0.5f;
    p.setBypassed (true);                  // no change: no restart
    EXPECT_FLOAT_EQ (ramps[2].gain, 0.5f);

    p.setBypassed (false);
    EXPECT_FLOAT_EQ (ramps[0].gain, 0.0f);
    EXPECT_FLOAT_EQ (ramps[3].gain, 1.0f);
}

TEST (GainRamp, BypassParameterOffMeansBypassed)
{
    mivex::test::ProcessorHarness harness;
    EXPECT_FALSE (harness.processor->bypassed); // Bypass defaults to on: processing

    harness.setParameter ("Bypass", 0.0f);
    harness.renderBlock (64);
    EXPECT_TRUE (harness.processor->bypassed);

    harness.setParameter ("Bypass", 1.0f);
    harness.renderBlock (64);
    EXPECT_FALSE (harness.processor->bypassed);
}
