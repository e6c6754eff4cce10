/*
 * Checks a circular buffer that repeats its first three samples past its end, so that a four-point
 * read may start at any index without wrapping. Writing advances an internal index, while reads
 * use absolute positions.
 */
#include "engine/units/DelayBuffer.h"

#include <gtest/gtest.h>

using mivex::DelayBuffer;

TEST (DelayBuffer, FirstThreeWritesAlsoFillTheGuardSamples)
{
    DelayBuffer b (8);
    ASSERT_EQ (b.getLength(), 8);

    for (int i = 0; i < 8; ++i)
        b.write (10.0f + (float) i);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.read (i), 10.0f + (float) i);

    EXPECT_EQ (b.read (8), 10.0f);
    EXPECT_EQ (b.read (9), 11.0f);
    EXPECT_EQ (b.read (10), 12.0f);
    EXPECT_EQ (b.getWriteIndex(), 0);

    // The next lap overwrites the guards together with their originals.
    b.write (20.0f);
    b.write (21.0f);
    b.write (22.0f);
    // Only indices 0 to 2 have a guard copy, so this fourth write changes index 3 alone.
    b.write (23.0f);
    EXPECT_EQ (b.read (8), 20.0f);
    EXPECT_EQ (b.read (9), 21.0f);
    EXPECT_EQ (b.read (10), 22.0f);
    EXPECT_EQ (b.read (3), 23.0f);
    EXPECT_EQ (b.getWriteIndex(), 4);
}

TEST (DelayBuffer, FourPointReadsRunAcrossTheEnd)
{
    DelayBuffer b (400);

    for (int i = 0; i < 1000; ++i)
        b.write ((float) i);

    // The write index is at 200: sample i of the current lap is at i % 400.
    for (int start = 397; start < 400; ++start)
        for (int k = 0; k < 4; ++k)
        {
            const int index = start + k;
            // Index 399 still holds 799 from the previous lap, while index 402 is the guard of
            // index 2 and holds 802.
            const float expected = index < 400 ? (float) (400 + index) : (float) (800 + index - 400);
            EXPECT_EQ (b.read (index), expected) << start << " + " << k;
        }
}

TEST (DelayBuffer, ZeroedAtConstructionAndByClear)
{
    DelayBuffer b (5);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.read (i), 0.0f);

    // This value sits at index 0 and in its guard at index 5, so clear has to zero both.
    b.write (1.0f);
    b.clear();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.read (i), 0.0f);
}
