/*
 * Checks that the inline random generator reproduces juce::Random draw for draw, and that its
 * floats lie in the range from 0 up to but excluding 1.
 */
#include "engine/units/InlineRandom.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

using mivex::InlineRandom;

TEST (InlineRandom, DrawsJuceRandomsSequenceForTheSameSeed)
{
    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) 42, (juce::int64) -7, (juce::int64) 0x7fffffffffffLL,
                                    (juce::int64) 1767000000000LL })
    {
        InlineRandom ours (seed);
        juce::Random reference (seed);

        for (int n = 0; n < 10000; ++n)
        {
            // Mixing the three kinds of draw on one pair of generators also checks how far each
            // advances the state: one extra step would shift the draws that follow.
            switch (n % 3)
            {
                case 0:  ASSERT_EQ (ours.nextFloat(), reference.nextFloat()) << seed << " draw " << n; break;
                case 1:  ASSERT_EQ (ours.nextInt(), reference.nextInt()) << seed << " draw " << n; break;
                default: ASSERT_EQ (ours.nextInt (3), reference.nextInt (3)) << seed << " draw " << n; break;
            }
        }
    }
}

TEST (InlineRandom, FloatsStayBelowOne)
{
    InlineRandom random (12345);
    for (int n = 0; n < 100000; ++n)
    {
        const float r = random.nextFloat();
        ASSERT_GE (r, 0.0f);
        ASSERT_LT (r, 1.0f);
    }
}
