// The table-driven erf and tanh against the library's double-precision values.

#include "engine/units/ErrorFunction.h"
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
    // Between finite floats of one sign, neighbouring values have neighbouring bit patterns, so
    // subtracting two patterns counts the ulps between them. The copy avoids reading a float
    // through an integer pointer, which is undefined.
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

    struct Function
    {
        const char* name;
        float (*fast) (float);
        double (*exact) (double);
        float checkedUpTo;   // a little past where the value reaches 1 in single precision
    };

    const Function functions[] = {
        { "erf",  ErrorFunction::erf,      [] (double x) { return std::erf (x); },  5.0f },
        { "tanh", HyperbolicTangent::tanh, [] (double x) { return std::tanh (x); }, 12.0f },
    };
}

TEST (SaturatingOddTable, WithinOneUlpOfTheDoublePrecisionValue)
{
    for (const auto& f : functions)
    {
        // Every 61st float from the smallest normal number up, and its negative.
        const int32_t first = bits (std::numeric_limits<float>::min());
        const int32_t last = bits (f.checkedUpTo);
        int worst = 0;
        float worstInput = 0.0f;

        // Positive floats sort like their patterns, so this walks upwards and gives each power of
        // two about the same number of samples.
        for (int32_t b = first; b <= last; b += 61)
        {
            const float x = fromBits (b);

            for (const float input : { x, -x })
            {
                // The reference is computed in double and rounded once, so its own error stays
                // near half an ulp.
                const float exact = (float) f.exact ((double) input);
                const int ulps = std::abs (bits (f.fast (input)) - bits (exact));

                if (ulps > worst)
                {
                    worst = ulps;
                    worstInput = input;
                }
            }
        }

        EXPECT_LE (worst, 1) << f.name << " at " << worstInput;
    }
}

TEST (SaturatingOddTable, SpecialValues)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();

    for (const auto& f : functions)
    {
        SCOPED_TRACE (f.name);
        EXPECT_EQ (f.fast (0.0f), 0.0f);
        EXPECT_EQ (f.fast (f.checkedUpTo), 1.0f);
        EXPECT_EQ (f.fast (-100.0f), -1.0f);
        EXPECT_EQ (f.fast (infinity), 1.0f);
        EXPECT_EQ (f.fast (-infinity), -1.0f);
        // NaN must pass through instead of being caught by the saturation to 1 or -1.
        EXPECT_TRUE (std::isnan (f.fast (std::numeric_limits<float>::quiet_NaN())));
    }

    EXPECT_EQ (ErrorFunction::erf (4.0f), 1.0f);
    // 1 - tanh (9) is about 3.05e-8, just over half the float spacing of 5.96e-8 below 1.
    // Saturating here is therefore still within the one ulp allowed above.
    EXPECT_EQ (HyperbolicTangent::tanh (9.0f), 1.0f);

    // Tiny inputs keep their relative precision: erf (x) is 2x / sqrt (pi) there, tanh (x) is x.
    EXPECT_FLOAT_EQ (ErrorFunction::erf (1.0e-20f), (float) (1.0e-20 * 1.1283791670955126));
    // The next term, x^3 / 3, is far below half an ulp, so equality can be exact.
    EXPECT_EQ (HyperbolicTangent::tanh (1.0e-30f), 1.0e-30f);
    EXPECT_FLOAT_EQ (ErrorFunction::erf (0.5f), 0.5204998778f);
    EXPECT_FLOAT_EQ (ErrorFunction::erf (-1.0f), -0.8427007929f);
}

} // namespace mivex
