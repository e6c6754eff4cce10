/*
 * Checks the linear ramp used for parameter smoothing, in float and double. Setting a target
 * starts a ramp of a fixed number of steps, each call to next moves one step, and the last call
 * returns the target itself. The final tests cover a second way of use, where the target changes
 * on every sample and followTarget replaces the pair of setTarget and next.
 */
#include "engine/units/LinearSmoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mivex::LinearSmoother;
using mivex::LinearSmootherDouble;

TEST (LinearSmoother, ConstructedSettledAtOneHundredthWithATenMillisecondRamp)
{
    LinearSmoother s;
    EXPECT_EQ (s.current, 0.01f);
    EXPECT_EQ (s.target, 0.01f);
    // 0.01 s at 44100 Hz gives 441 steps, and a countdown of -1 marks a settled smoother.
    EXPECT_EQ (s.steps, 441);
    EXPECT_EQ (s.countdown, -1);
    EXPECT_EQ (s.next(), 0.01f);
}

TEST (LinearSmoother, LandsExactlyOnItsTargetOnTheLastStep)
{
    LinearSmoother s;
    s.setCurrentAndTarget (0.0f);
    s.setTarget (0.3f);   // 0.3 / 441 has no exact float: the sum would miss without the last-step rule

    const float step = 0.3f / 441.0f;
    float expected = 0.0f;

    for (int call = 1; call <= 441; ++call)
    {
        const float v = s.next();

        if (call < 441)
        {
            // The same float step is added in the same order as in the smoother, so even the
            // rounding errors agree and the values can be compared exactly.
            expected += step;
            ASSERT_EQ (v, expected) << "call " << call;
            ASSERT_TRUE (s.isRamping());
        }
        else
        {
            EXPECT_EQ (v, 0.3f);
        }
    }

    EXPECT_FALSE (s.isRamping());

    for (int call = 0; call < 10; ++call)
        EXPECT_EQ (s.next(), 0.3f);
}

TEST (LinearSmoother, NoRampLengthJumpsAtOnce)
{
    LinearSmoother s;
    s.setSampleRate (48000.0);
    // A ramp of zero steps must not lead to a division by the step count, so the next target is
    // taken over at once.
    s.reset (0.0);
    EXPECT_EQ (s.steps, 0);

    s.setTarget (5.0f);
    EXPECT_EQ (s.current, 5.0f);
    EXPECT_FALSE (s.isRamping());
    EXPECT_EQ (s.next(), 5.0f);
}

TEST (LinearSmoother, AnEqualTargetDoesNotRestartTheRamp)
{
    LinearSmoother s;
    s.setCurrentAndTarget (0.0f);
    s.setTarget (1.0f);

    for (int i = 0; i < 100; ++i)
        s.next();

    const float midway = s.current;
    const int left = s.countdown;
    // If an equal target restarted the ramp, a caller that sets it again for each block would keep
    // stretching the glide.
    s.setTarget (1.0f);

    EXPECT_EQ (s.countdown, left);
    EXPECT_EQ (s.current, midway);
    EXPECT_GT (s.next(), midway);
}

TEST (LinearSmoother, ANewTargetMidRampStartsAFullRampFromTheCurrentValue)
{
    LinearSmoother s;
    s.setCurrentAndTarget (0.0f);
    s.setTarget (1.0f);

    for (int i = 0; i < 41; ++i)
        s.next();

    const float from = s.current;
    s.setTarget (-1.0f);
    EXPECT_EQ (s.countdown, 441);
    // After 41 steps the value is about 0.093, so the new step is about -1.093 / 441 = -0.00248,
    // over a full ramp and not the 400 steps that were left.
    EXPECT_FLOAT_EQ (s.step, (-1.0f - from) / 441.0f);
}

TEST (LinearSmoother, ResetDerivesTheRampFromTheRateAndSettles)
{
    struct Row { double rate; double seconds; int steps; };
    // The last row gives 542.43 steps, of which the fraction is dropped.
    const Row rows[] { { 44100.0, 0.01, 441 }, { 48000.0, 0.01, 480 }, { 96000.0, 0.05, 4800 }, { 44100.0, 0.0123, 542 } };

    for (const auto& row : rows)
    {
        LinearSmoother s;
        // This starts a ramp that has not moved yet; reset must end it at the target 2 and not at
        // the starting value.
        s.setTarget (2.0f);
        s.setSampleRate (row.rate);
        s.reset (row.seconds);

        EXPECT_EQ (s.steps, row.steps);
        EXPECT_EQ (s.current, 2.0f);
        EXPECT_FALSE (s.isRamping());
    }
}

TEST (LinearSmoother, DoubleValuesLandExactlyToo)
{
    LinearSmootherDouble s;
    s.setCurrentAndTarget (0.4999);
    s.setTarget (15.9 / 48000.0);

    double v = 0.0;
    for (int call = 0; call < 441; ++call)
        v = s.next();

    EXPECT_EQ (v, 15.9 / 48000.0);
}

TEST (LinearSmoother, FollowingANewTargetEverySampleIsTheOnePoleOfTheGlide)
{
    // A glide restarted on every sample moves 1/N of the remaining way. Against the one-pole in
    // double precision over a random target walk, the multiplication by the reciprocal stays as
    // close as setTarget's division (both carry the single-precision rounding of the current
    // value, which for a glide of 27000 steps is a few millionths), and within a millionth of it.
    struct Row { int steps; double bound; };
    for (const auto row : { Row { 1, 1.0e-7 }, Row { 480, 2.0e-6 }, Row { 27000, 1.0e-5 } })
    {
        LinearSmoother following, dividing;
        following.steps = dividing.steps = row.steps;
        following.setCurrentAndTarget (1.0f);
        dividing.setCurrentAndTarget (1.0f);
        // The reciprocal depends only on the step count, so it is computed once and passed in for
        // each sample, saving a division.
        const float inverse = following.inverseSteps();

        double reference = 1.0;
        unsigned int state = 1;
        double worstFollowing = 0.0, worstDividing = 0.0, worstApart = 0.0;

        for (int n = 0; n < 200000; ++n)
        {
            // Unsigned arithmetic wraps round by definition, which this generator relies on. Its
            // upper 24 bits fit a float exactly and are scaled to targets between 0.9 and 1.0.
            state = state * 1664525u + 1013904223u;
            const float target = 0.9f + 0.1f * (float) (state >> 8) / 16777216.0f;
            const float got = following.followTarget (target, inverse);
            dividing.setTarget (target);
            const float divided = dividing.next();
            // With 480 steps the reference covers 1/480 of the remaining distance per sample; with
            // 1 step it jumps straight to the target.
            reference += ((double) target - reference) / row.steps;
            worstFollowing = std::max (worstFollowing, std::abs ((double) got - reference));
            worstDividing = std::max (worstDividing, std::abs ((double) divided - reference));
            worstApart = std::max (worstApart, std::abs ((double) got - (double) divided));
        }

        EXPECT_LT (worstFollowing, row.bound) << row.steps;
        EXPECT_LT (worstDividing, row.bound) << row.steps;
        EXPECT_LT (worstApart, 1.0e-6) << row.steps;
    }
}

TEST (LinearSmoother, FollowingWithoutARampJumps)
{
    LinearSmoother s;
    s.steps = 0;
    // The reciprocal is 0 when there is no ramp. Multiplying by it would never move the value, so
    // followTarget has to jump in this case.
    EXPECT_EQ (s.inverseSteps(), 0.0f);
    EXPECT_EQ (s.followTarget (0.7f, s.inverseSteps()), 0.7f);
}
