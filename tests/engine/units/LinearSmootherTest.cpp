#include "engine/units/LinearSmoother.h"

#include <gtest/gtest.h>

using mivex::LinearSmoother;
using mivex::LinearSmootherDouble;

TEST (LinearSmoother, ConstructedSettledAtOneHundredthWithATenMillisecondRamp)
{
    LinearSmoother s;
    EXPECT_EQ (s.current, 0.01f);
    EXPECT_EQ (s.target, 0.01f);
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
    EXPECT_FLOAT_EQ (s.step, (-1.0f - from) / 441.0f);
}

TEST (LinearSmoother, ResetDerivesTheRampFromTheRateAndSettles)
{
    struct Row { double rate; double seconds; int steps; };
    const Row rows[] { { 44100.0, 0.01, 441 }, { 48000.0, 0.01, 480 }, { 96000.0, 0.05, 4800 }, { 44100.0, 0.0123, 542 } };

    for (const auto& row : rows)
    {
        LinearSmoother s;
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
