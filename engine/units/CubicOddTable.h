#pragma once

#include <cmath>
#include <cstddef>

namespace mivex
{

/** An odd function that reaches 1 in single precision (erf, tanh), for the effects' per-sample
    saturations: cubic Taylor expansions around the centres of intervals of 1/16 between 0 and
    intervals / 16, evaluated in single precision and inline, so a hot loop pays a table load and
    three products instead of a call into double precision. The first interval is expanded
    around 0 with the odd series, so 0 stays exactly 0 and tiny inputs keep their relative
    precision; from the table's end on the value is plus or minus 1.

    The truncation error is at most h^4 / 24 max |f''''| with h = 1/32, about 1.5e-7 for erf and
    tanh; with the rounding of the evaluation the owners state (and test) 4e-7 against the
    double-precision functions. */
template <int Intervals>
struct CubicOddTable
{
    static constexpr int intervals = Intervals;
    static constexpr float perUnit = 16.0f;                       // intervals per unit of input
    static constexpr float end = (float) Intervals / perUnit;

    /** Centre of interval i, where its expansion is taken. */
    static constexpr double centre (int i) noexcept { return i == 0 ? 0.0 : (i + 0.5) / (double) perUnit; }

    /** Fills every interval from the function's first four Taylor coefficients at a point:
        taylor (x, c) sets c[n] = f^(n) (x) / n! for n = 0..3. */
    template <typename Taylor>
    explicit CubicOddTable (Taylor taylor) noexcept
    {
        for (int i = 0; i < intervals; ++i)
        {
            double c[4] {};
            taylor (centre (i), c);

            if (i == 0)
                c[0] = c[2] = 0.0;   // odd around 0: exactly 0 at 0

            for (int n = 0; n < 4; ++n)
                rows[i].c[n] = (float) c[n];
            rows[i].centre = (float) centre (i);
        }
    }

    float operator() (float x) const noexcept
    {
        const float a = std::abs (x);

        if (! (a < end))
            return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : x);   // also passes NaN on

        const auto& row = rows[static_cast<unsigned> (a * perUnit)];
        const float t = a - row.centre;
        const float r = row.c[0] + t * (row.c[1] + t * (row.c[2] + t * row.c[3]));
        return std::copysign (r, x);
    }

    struct Row
    {
        float c[4];
        float centre;
    };

    Row rows[static_cast<std::size_t> (intervals)];
};

} // namespace mivex
