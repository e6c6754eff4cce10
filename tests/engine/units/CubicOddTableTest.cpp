// The effects' cubic-table erf and tanh against the library's double-precision values.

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
    constexpr double statedBound = 4.0e-7;   // absolute, what the owners' comments promise

    struct Function
    {
        const char* name;
        float (*approximate) (float);
        double (*exact) (double);
        float saturatesFrom;   // where the table ends and the value is 1
    };

    const Function functions[] = {
        { "erf",  ErrorFunction::approximateErf,      [] (double x) { return std::erf (x); },  4.0f },
        { "tanh", HyperbolicTangent::approximateTanh, [] (double x) { return std::tanh (x); }, 9.0f },
    };

    float fromBits (std::int32_t b)
    {
        float x;
        std::memcpy (&x, &b, sizeof (x));
        return x;
    }

    std::int32_t bits (float x)
    {
        std::int32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    }
}

TEST (CubicOddTable, WithinTheStatedBoundOfTheDoublePrecisionValue)
{
    for (const auto& f : functions)
    {
        double worst = 0.0;
        float worstInput = 0.0f;

        // Every 61st float from the smallest normal number to past the table's end, both signs,
        // and a fine even grid across every interval's edges.
        const auto check = [&] (float x)
        {
            for (const float input : { x, -x })
            {
                const double error = std::abs ((double) f.approximate (input) - f.exact ((double) input));
                if (error > worst)
                {
                    worst = error;
                    worstInput = input;
                }
            }
        };

        for (std::int32_t b = bits (std::numeric_limits<float>::min()); b <= bits (f.saturatesFrom + 1.0f); b += 61)
            check (fromBits (b));
        for (int i = 0; i <= 200000; ++i)
            check ((float) i * (f.saturatesFrom + 1.0f) / 200000.0f);

        EXPECT_LT (worst, statedBound) << f.name << " at " << worstInput;
        std::printf ("%s: worst absolute error %.3g at %g\n", f.name, worst, (double) worstInput);
    }
}

TEST (CubicOddTable, ZeroSignsSaturationAndNaN)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();

    for (const auto& f : functions)
    {
        SCOPED_TRACE (f.name);
        // Silence stays silence, and tiny inputs keep their relative precision.
        EXPECT_EQ (f.approximate (0.0f), 0.0f);
        EXPECT_NEAR (f.approximate (1.0e-20f) / 1.0e-20, f.exact (1.0e-20) / 1.0e-20, 1.0e-6);
        EXPECT_NEAR (f.approximate (1.0e-3f) / 1.0e-3, f.exact (1.0e-3) / 1.0e-3, 1.0e-6);

        for (const float x : { 0.03f, 0.3f, 1.7f, 3.9f })
            EXPECT_EQ (f.approximate (-x), -f.approximate (x)) << x;

        EXPECT_EQ (f.approximate (f.saturatesFrom), 1.0f);
        EXPECT_EQ (f.approximate (-100.0f), -1.0f);
        EXPECT_EQ (f.approximate (infinity), 1.0f);
        EXPECT_EQ (f.approximate (-infinity), -1.0f);
        EXPECT_TRUE (std::isnan (f.approximate (std::numeric_limits<float>::quiet_NaN())));

        // Never past the saturation: the loops that rely on it stay within -1..1.
        for (float x = 0.0f; x < f.saturatesFrom; x += 0.001f)
            ASSERT_LE (std::abs (f.approximate (x)), 1.0f) << x;
    }
}

} // namespace mivex
