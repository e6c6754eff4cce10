/*
 * Compares the single-precision error function with the library's double-precision one, over a
 * dense sweep of floats and at special values. Inputs are stepped, and errors measured, through
 * the integer bit patterns of the floats.
 */
#include "engine/units/ErrorFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mivex
{
namespace
{
    // Among floats of one sign, neighbours have bit patterns that differ by one, so subtracting
    // patterns counts the representable steps between two values. Copying the bytes avoids the
    // undefined behaviour of a pointer cast.
    int32_t bits (float x)
    {
        int32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    }

    float fromBits (int32_t b)
    {
        float x;
        std::memcpy (&x, &b, sizeof (x));
        return x;
    }
}

TEST (ErrorFunction, WithinOneUlpOfTheExactValue)
{
    // Every 61st float from the smallest normal number up to 5, and its negative.
    const int32_t first = bits (std::numeric_limits<float>::min());
    const int32_t last = bits (5.0f);
    int worst = 0;
    float worstInput = 0.0f;

    for (int32_t b = first; b <= last; b += 61)
    {
        const float x = fromBits (b);

        for (const float input : { x, -x })
        {
            const float exact = (float) std::erf ((double) input);
            // The reference is rounded to float first, so one unit is the smallest error that can
            // show. Results of opposite sign would give a huge distance.
            const int ulps = std::abs (bits (ErrorFunction::erf (input)) - bits (exact));

            if (ulps > worst)
            {
                worst = ulps;
                worstInput = input;
            }
        }
    }

    EXPECT_LE (worst, 1) << "at " << worstInput;
}

TEST (ErrorFunction, SpecialValues)
{
    EXPECT_EQ (ErrorFunction::erf (0.0f), 0.0f);
    EXPECT_EQ (ErrorFunction::erf (4.0f), 1.0f);
    EXPECT_EQ (ErrorFunction::erf (-100.0f), -1.0f);
    EXPECT_EQ (ErrorFunction::erf (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (ErrorFunction::erf (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (ErrorFunction::erf (std::numeric_limits<float>::quiet_NaN())));

    // Tiny inputs keep their relative precision: erf (x) is 2x / sqrt (pi) there.
    EXPECT_FLOAT_EQ (ErrorFunction::erf (1.0e-20f), (float) (1.0e-20 * 1.1283791670955126));
    EXPECT_FLOAT_EQ (ErrorFunction::erf (0.5f), 0.5204998778f);
    EXPECT_FLOAT_EQ (ErrorFunction::erf (-1.0f), -0.8427007929f);
}

} // namespace mivex
