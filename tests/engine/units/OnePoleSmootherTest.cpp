/*
 * Checks the smoother's coefficients, step response and reset against closed forms.
 */
#include "engine/units/OnePoleSmoother.h"

#include <gtest/gtest.h>

#include <cmath>

using mivex::OnePoleSmoother;

TEST (OnePoleSmoother, StepsFollowTheOnePoleRecursion)
{
    OnePoleSmoother s;
    s.setCutoff (100.0, 48000.0);

    const double a = std::exp (-2.0 * 3.14159265358979323846 * 100.0 / 48000.0);
    EXPECT_DOUBLE_EQ (s.a, a);
    EXPECT_DOUBLE_EQ (s.gain, 1.0 - a);

    // A unit step: after n steps the state is 1 - a^n.
    for (int n = 1; n <= 2000; ++n)
        ASSERT_NEAR (s.process (1.0), 1.0 - std::pow (a, n), 1.0e-12) << n;
}

TEST (OnePoleSmoother, BeforeACutoffIsSetItRunsAtTheDefaultNormalisedCutoff)
{
    OnePoleSmoother s;
    const double a = std::exp (-2.0 * 3.14159265358979323846 * 0.45);
    EXPECT_DOUBLE_EQ (s.normalisedCutoff, 0.45);
    // From a zero state the first output is the gain itself, about 0.94 here.
    EXPECT_DOUBLE_EQ (s.process (1.0), 1.0 - a);
}

TEST (OnePoleSmoother, ResetSetsTheState)
{
    OnePoleSmoother s;
    s.setCutoff (0.46, 44100.0);
    // A cutoff of 0.46 Hz becomes about 1.04e-5 of the rate.
    EXPECT_DOUBLE_EQ (s.normalisedCutoff, 0.46 / 44100.0);

    // A state equal to the input is a fixed point: 250a + 250(1 - a) = 250.
    s.reset (250.0);
    EXPECT_NEAR (s.process (250.0), 250.0, 1.0e-12);
}
