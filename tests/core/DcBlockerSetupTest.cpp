/*
 * Prepares a processor at three sample rates and reads its DC filter's settings, first with the
 * opening glide still pending, then after a second preparation.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using mivex::BiquadFilter;
using mivex::test::ProcessorHarness;

TEST (DcBlockerSetup, PrepareToPlayMakesItAFifteenPointNineHertzHighPass)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        ProcessorHarness harness (rate, 256);
        const auto& dc = harness.processor->dcBlocker;

        EXPECT_EQ (dc.type, BiquadFilter::highPass);
        EXPECT_EQ (dc.Q, 0.707);
        // Cutoffs are fractions of the sample rate: 15.9 / 48000 = 0.00033125.
        EXPECT_EQ (dc.frequencySmoother.target, 15.9 / rate) << rate;
        EXPECT_EQ (dc.frequencySmoother.steps, (int) (0.01 * rate));

        // A second preparation at the same rate finds the cutoff already set.
        harness.processor->prepareToPlay (rate, 256);
        EXPECT_EQ (dc.normalisedFrequency, 15.9 / rate);
        EXPECT_FALSE (dc.isSmoothing());
    }
}
