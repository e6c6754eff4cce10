#include "engine/units/SineOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mivex::SineOscillator;

TEST (SineOscillator, FollowsAUnipolarSineStartingAtOneHalf)
{
    constexpr double pi = 3.14159265358979323846;
    SineOscillator osc;
    osc.setup (44100.0f, 2.0f);

    EXPECT_EQ (osc.next(), 0.5f);   // the value before the first advance

    // The phase sums in single precision, so its rounding grows with the phase: compare the
    // first tenth of a period, where it stays below 1e-4.
    for (int n = 1; n < 2205; ++n)
        ASSERT_NEAR (osc.next(), (std::sin (2.0 * pi * 2.0 * n / 44100.0) + 1.0) / 2.0, 1.0e-4) << n;
}

TEST (SineOscillator, PhaseWrapsIntoOnePeriod)
{
    SineOscillator osc;
    osc.setup (48000.0f, 3000.0f);

    for (int n = 0; n < 100000; ++n)
    {
        const float v = osc.next();
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
        ASSERT_GE (osc.phase, 0.0f);
        ASSERT_LE (osc.phase, 6.2831855f);
    }
}

TEST (SineOscillator, NonPositiveFrequenciesCrawl)
{
    struct Row { float requested; float expected; };
    const Row rows[] { { 0.0f, 0.0001f }, { -3.0f, 0.0001f }, { 0.5f, 0.5f } };

    for (const auto& row : rows)
    {
        SineOscillator osc;
        osc.setFrequency (row.requested);
        EXPECT_EQ (osc.frequency, row.expected);
    }
}

TEST (SineOscillator, PolynomialSineStaysWithinThreeTenMillionthsOfTheExactSine)
{
    // Every float from just below 0 to just above 2 pi, in steps of about 1e-5.
    double worst = 0.0;
    for (float x = -0.01f; x <= 6.3f; x += 1.0e-5f)
        worst = std::max (worst, std::abs ((double) SineOscillator::sine (x) - std::sin ((double) x)));

    EXPECT_LT (worst, 3.0e-7);
}
