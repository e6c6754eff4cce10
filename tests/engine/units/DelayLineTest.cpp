/*
 * Checks the stereo delay line: memory size, whole and fractional delays, feedback, clamping,
 * glides and reset. Most tests take a line whose delay and feedback are already settled, send
 * samples through it in place and compare them with a directly computed result. The delay is
 * counted in samples, and a delay of 0 returns the sample just written.
 */
#include "engine/units/DelayLine.h"

#include <gtest/gtest.h>

#include <vector>

using mivex::DelayLine;

namespace
{

DelayLine settledLine (int size, float delaySamples, float feedback = 0.0f)
{
    DelayLine line;
    line.setSize (size);
    line.prepare (48000.0);
    // Setting current and target together leaves no ramp, so the delay and feedback hold from the
    // first sample.
    line.delay.setCurrentAndTarget (delaySamples);
    line.feedback.setCurrentAndTarget (feedback);
    return line;
}

// A fixed seed makes the signal repeatable. Its values stay within -1 to 1, so a clamp to that
// range would not alter them.
std::vector<float> noise (int length, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) length);

    for (auto& v : x)
        v = r.nextFloat() * 2.0f - 1.0f;

    return x;
}

} // namespace

TEST (DelayLine, SizeIsAPowerOfTwoAndWritingCountsDownFromTheMask)
{
    struct Row { int requested; int size; };
    // Sizes round up to a power of two so that an index can be wrapped with a mask; even a request
    // for 0 yields one sample.
    const Row rows[] { { 131072, 131072 }, { 1000, 1024 }, { 1, 1 }, { 0, 1 } };

    for (const auto& row : rows)
    {
        DelayLine line;
        line.setSize (row.requested);
        EXPECT_EQ (line.getSize(), row.size);
        EXPECT_EQ (line.getWriteIndex(), row.size - 1);
    }
}

TEST (DelayLine, IntegerDelaysAreExact)
{
    // 1023 is the longest whole delay that 1024 samples can hold, and 3000 samples take the write
    // index round the memory more than twice.
    const int delays[] { 0, 1, 7, 100, 1023 };
    const auto left = noise (3000, 1), right = noise (3000, 2);

    for (int d : delays)
    {
        auto line = settledLine (1024, (float) d);

        for (int n = 0; n < 3000; ++n)
        {
            float l = left[(size_t) n], r = right[(size_t) n];
            line.processSample (l, r);

            ASSERT_EQ (l, n >= d ? left[(size_t) (n - d)] : 0.0f) << "delay " << d << " sample " << n;
            ASSERT_EQ (r, n >= d ? right[(size_t) (n - d)] : 0.0f) << "delay " << d << " sample " << n;
        }
    }
}

TEST (DelayLine, FractionalDelaysInterpolateLinearly)
{
    const float delays[] { 0.5f, 10.25f, 99.875f, 500.1f };
    const auto x = noise (2000, 3);

    for (float d : delays)
    {
        auto line = settledLine (1024, d);
        const int i = (int) d;
        const double f = d - (float) i;

        for (int n = 0; n < 2000; ++n)
        {
            float l = x[(size_t) n], r = -x[(size_t) n];
            line.process (&l, &r, 1);

            const double a = n >= i ? x[(size_t) (n - i)] : 0.0;
            const double b = n >= i + 1 ? x[(size_t) (n - i - 1)] : 0.0;
            // A delay of 10.25 gives 0.75 x[n - 10] + 0.25 x[n - 11]. Samples from before the
            // start count as zero.
            const double expected = (1.0 - f) * a + f * b;
            ASSERT_NEAR (l, expected, 1.0e-6) << "delay " << d << " sample " << n;
            ASSERT_NEAR (r, -expected, 1.0e-6);
        }
    }
}

TEST (DelayLine, FeedbackRecirculatesTheOutput)
{
    auto line = settledLine (64, 4.0f, 0.5f);
    std::vector<float> out;

    for (int n = 0; n < 20; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f, r = 0.0f;
        line.processSample (l, r);
        out.push_back (l);
    }

    // y[n] = x[n - 4] + 0.5 y[n - 5]
    const std::vector<float> expected { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f };
    // The impulse appears at sample 4 and then every 5 samples, at 9, 14 and 19: the fed-back
    // output is written one sample later and delayed by 4 again. Powers of one half are exact in
    // float, so the vectors can be compared for equality.
    EXPECT_EQ (out, expected);
}

TEST (DelayLine, ClampLimitsWhatIsWritten)
{
    for (bool clamp : { true, false })
    {
        auto line = settledLine (16, 2.0f);
        line.clamp = clamp;

        const float input[] { 3.0f, -2.5f, 0.5f, 0.0f, 0.0f };
        std::vector<float> out;

        for (float x : input)
        {
            float l = x, r = -x;
            line.processSample (l, r);
            out.push_back (l);
        }

        // With a delay of 2, out[2] is the first input, 3.0, which the clamp stored as 1.0.
        EXPECT_EQ (out[2], clamp ? 1.0f : 3.0f);
        EXPECT_EQ (out[3], clamp ? -1.0f : -2.5f);
        EXPECT_EQ (out[4], 0.5f);
    }
}

TEST (DelayLine, DelayGlidesOverItsRampTime)
{
    DelayLine line;
    line.setSize (131072);
    // The ramp time has to be set before prepare, which turns it into steps: 0.1 s at 48000 Hz is
    // 4800.
    line.delayRampTime = 0.1;
    line.delay.setCurrentAndTarget (0.0f);
    line.prepare (48000.0);

    EXPECT_EQ (line.delay.steps, 4800);
    EXPECT_EQ (line.feedback.steps, 480);

    line.delay.setTarget (24000.0f);
    float l = 0.0f, r = 0.0f;

    for (int n = 1; n <= 4800; ++n)
    {
        line.processSample (l, r);

        if (n < 4800)
        {
            // The delay grows by 24000 / 4800 = 5 samples per step; the tolerance covers the
            // rounding of the summed floats.
            ASSERT_NEAR (line.delay.current, 5.0 * n, 0.05) << n;
        }
    }

    EXPECT_EQ (line.delay.current, 24000.0f);
    EXPECT_FALSE (line.delay.isRamping());
}

TEST (DelayLine, ConstructedWithTheSmoothersDefaultsAndNoFeedback)
{
    DelayLine line;
    EXPECT_EQ (line.feedback.target, 0.0f);
    // The default delay of 0.01 still returns the input exactly in the last checks, because both
    // interpolation points fall on the only sample in memory.
    EXPECT_EQ (line.delay.current, 0.01f);
    EXPECT_EQ (line.delay.steps, 441);
    EXPECT_EQ (line.feedback.steps, 441);

    float l = 0.25f, r = 0.5f;
    line.processSample (l, r);   // one sample of memory: reads what it just wrote
    EXPECT_EQ (l, 0.25f);
    EXPECT_EQ (r, 0.5f);
}

TEST (DelayLine, ResetClearsTheMemoryAndTheFedBackOutputs)
{
    // Strong feedback would keep the line sounding long after the input stops, so the silence
    // below needs the stored samples and the last outputs cleared.
    auto line = settledLine (64, 3.0f, 0.9f);

    for (int n = 0; n < 100; ++n)
    {
        float l = 1.0f, r = 1.0f;
        line.processSample (l, r);
    }

    line.reset();

    for (int n = 0; n < 64; ++n)
    {
        float l = 0.0f, r = 0.0f;
        line.processSample (l, r);
        ASSERT_EQ (l, 0.0f) << n;
        ASSERT_EQ (r, 0.0f) << n;
    }
}
