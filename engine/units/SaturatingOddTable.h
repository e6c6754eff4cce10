#pragma once

#include <cmath>
#include <cstddef>

namespace mivex
{

/** An odd function that reaches 1 in single precision (erf, tanh), evaluated from Taylor
    expansions of the given degree around the centres of intervals of 1/8 between 0 and
    intervals / 8. Below 1/8 the caller's odd series keeps the relative error small for tiny
    inputs; from the table's end on the value is plus or minus 1. No branches beyond those three
    ranges, which is what makes it cheaper than the library's functions. */
template <int Intervals, int Degree>
struct SaturatingOddTable
{
    static constexpr int intervals = Intervals;
    static constexpr int degree = Degree;
    static constexpr double width = 0.125;

    /** Centre of interval i. */
    static constexpr double centre (int i) noexcept { return (i + 0.5) * width; }

    template <typename SmallSeries>
    float evaluate (float input, SmallSeries smallSeries) const noexcept
    {
        const double x = input;
        const double a = std::abs (x);

        if (a < width)
            return (float) smallSeries (x);

        if (! (a < intervals * width))
            return input > 0.0f ? 1.0f : (input < 0.0f ? -1.0f : input);  // also passes NaN on

        const int i = (int) (a * (1.0 / width));
        const double t = a - centre (i);
        const double* c = coefficients[i];
        double r = c[degree];
        for (int n = degree - 1; n >= 0; --n)
            r = c[n] + t * r;
        return (float) (x < 0.0 ? -r : r);
    }

    double coefficients[static_cast<std::size_t> (intervals)][static_cast<std::size_t> (degree + 1)] {};
};

} // namespace mivex
