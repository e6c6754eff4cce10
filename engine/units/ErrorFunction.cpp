#include "engine/units/ErrorFunction.h"

#include <cmath>

namespace mivex
{
namespace
{
    constexpr double twoOverRootPi = 1.1283791670955125739;
}

const ErrorFunction::Table ErrorFunction::table;

ErrorFunction::Table::Table() noexcept
{
    // The n-th derivative of erf is 2/sqrt(pi) (-1)^(n-1) H(n-1, x) exp(-x^2), with the Hermite
    // polynomials H(0) = 1, H(1) = 2x, H(n) = 2x H(n-1) - 2(n-1) H(n-2).
    for (int i = 0; i < intervals; ++i)
    {
        const double x = centre (i);
        double hermite[degree];
        hermite[0] = 1.0;
        hermite[1] = 2.0 * x;
        for (int n = 2; n < degree; ++n)
            hermite[n] = 2.0 * x * hermite[n - 1] - 2.0 * (n - 1) * hermite[n - 2];

        coefficients[i][0] = std::erf (x);
        double factorial = 1.0;

        for (int n = 1; n <= degree; ++n)
        {
            factorial *= n;
            const double sign = (n - 1) % 2 == 0 ? 1.0 : -1.0;
            coefficients[i][n] = twoOverRootPi * sign * hermite[n - 1] * std::exp (-x * x) / factorial;
        }
    }
}

float ErrorFunction::erf (float input) noexcept
{
    return table.evaluate (input, [] (double x)
    {
        // 2/sqrt(pi) (x - x^3/3 + x^5/10 - x^7/42 + x^9/216)
        const double x2 = x * x;
        return x * (twoOverRootPi + x2 * (-twoOverRootPi / 3.0 + x2 * (twoOverRootPi / 10.0
                      + x2 * (-twoOverRootPi / 42.0 + x2 * (twoOverRootPi / 216.0)))));
    });
}

} // namespace mivex
