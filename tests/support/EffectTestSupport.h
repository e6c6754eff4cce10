#pragma once

#include "engine/units/LinearSmoother.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace mivex::test
{

/** A smoother resting at a value, as a parameter's smoother is once its ramp has run out. */
inline LinearSmoother settledAt (float value)
{
    LinearSmoother s;
    s.setSampleRate (48000.0);
    s.setCurrentAndTarget (value);
    return s;
}

/** The response of a stereo unit to a small impulse on one channel, scaled back to unit input,
    after the unit has run on silence for a while (so that retunes and ramps have landed).
    step is called with one left and one right sample, in place. */
template <typename Step>
std::vector<float> smallImpulseResponse (Step&& step, double sampleRate, bool left, float amplitude,
                                         double settleSeconds, double lengthSeconds)
{
    for (int n = 0; n < (int) (settleSeconds * sampleRate); ++n)
    {
        float l = 0.0f, r = 0.0f;
        step (l, r);
    }

    std::vector<float> h ((size_t) (lengthSeconds * sampleRate));
    for (size_t n = 0; n < h.size(); ++n)
    {
        float l = n == 0 && left ? amplitude : 0.0f;
        float r = n == 0 && ! left ? amplitude : 0.0f;
        step (l, r);
        h[n] = (left ? l : r) / amplitude;
    }

    return h;
}

/** Runs noise through two identically prepared effects, one in a single long block and one in
    ragged blocks of every length, and expects the same sound from both. */
template <typename Effect>
void expectAnyBlockLengthGivesTheSameSound (Effect& whole, Effect& chunked, float mix, int seed, size_t length)
{
    juce::Random random (seed);
    std::vector<float> a (length), aR (length);
    for (size_t i = 0; i < length; ++i)
    {
        a[i] = random.nextFloat() - 0.5f;
        aR[i] = random.nextFloat() - 0.5f;
    }
    auto b = a, bR = aR;

    auto mixA = settledAt (mix), enableA = settledAt (1.0f), mixB = settledAt (mix), enableB = settledAt (1.0f);
    whole.process (a.data(), aR.data(), (int) a.size(), mixA, enableA);
    for (int start = 0, size = 1; start < (int) b.size(); start += size, size = size * 2 % 997 + 1)
        chunked.process (b.data() + start, bR.data() + start, std::min (size, (int) b.size() - start), mixB, enableB);

    EXPECT_EQ (a, b);
    EXPECT_EQ (aR, bR);
}

} // namespace mivex::test
