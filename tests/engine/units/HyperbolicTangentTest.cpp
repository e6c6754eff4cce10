/*
 * Checks the single-precision hyperbolic tangent against the double-precision library function,
 * rounded to float. The sweep walks through bit patterns, so every magnitude gets its share of
 * inputs, and the error is counted in representable floats.
 */
#include "engine/units/HyperbolicTangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mivex
{
namespace
{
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

TEST (HyperbolicTangent, WithinOneUlpOfTheDoublePrecisionValue)
{
    // Every 61st float from the smallest normal number up to 12, and its negative.
    const int32_t first = bits (std::numeric_limits<float>::min());
    // Going up to 12 takes the sweep well into the range where the result has rounded to 1; the
    // special values expect exactly 1 from 9 on.
    const int32_t last = bits (12.0f);
    int worst = 0;
    float worstInput = 0.0f;

    for (int32_t b = first; b <= last; b += 61)
    {
        const float x = fromBits (b);

        for (const float input : { x, -x })
        {
            const float exact = (float) std::tanh ((double) input);
            const int ulps = std::abs (bits (HyperbolicTangent::tanh (input)) - bits (exact));

            if (ulps > worst)
            {
                worst = ulps;
                worstInput = input;
            }
        }
    }

    EXPECT_LE (worst, 1) << "at " << worstInput;
}

TEST (HyperbolicTangent, SpecialValues)
{
    EXPECT_EQ (HyperbolicTangent::tanh (0.0f), 0.0f);
    EXPECT_EQ (HyperbolicTangent::tanh (9.0f), 1.0f);
    EXPECT_EQ (HyperbolicTangent::tanh (-100.0f), -1.0f);
    EXPECT_EQ (HyperbolicTangent::tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_TRUE (std::isnan (HyperbolicTangent::tanh (std::numeric_limits<float>::quiet_NaN())));
    // Here tanh (x) is x - x^3 / 3, and the cubic term of about 1e-90 is far below float
    // precision, so the input must come back unchanged.
    EXPECT_EQ (HyperbolicTangent::tanh (1.0e-30f), 1.0e-30f);
}
} // namespace mivex
