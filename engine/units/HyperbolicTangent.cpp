#include "engine/units/HyperbolicTangent.h"

#include <cmath>

namespace mivex
{

const HyperbolicTangent::Table HyperbolicTangent::table;

HyperbolicTangent::Table::Table() noexcept
{
    // The n-th derivative of tanh is a polynomial in t = tanh (x): P0 (t) = t and
    // P(n+1) (t) = (1 - t^2) P'n (t). The polynomials' coefficients are kept as doubles.
    double polynomial[degree + 2][degree + 3] = {};
    polynomial[0][1] = 1.0;

    for (int n = 0; n <= degree; ++n)
        for (int k = 1; k <= degree + 1; ++k)
        {
            const double derivative = k * polynomial[n][k];   // coefficient of t^(k-1) in P'n
            polynomial[n + 1][k - 1] += derivative;
            polynomial[n + 1][k + 1] -= derivative;
        }

    for (int i = 0; i < intervals; ++i)
    {
        const double t = std::tanh (centre (i));
        double factorial = 1.0;

        for (int n = 0; n <= degree; ++n)
        {
            if (n > 0)
                factorial *= n;

            double value = 0.0;
            for (int k = degree + 1; k >= 0; --k)
                value = value * t + polynomial[n][k];

            coefficients[i][n] = value / factorial;
        }
    }
}

float HyperbolicTangent::tanh (float input) noexcept
{
    return table.evaluate (input, [] (double x)
    {
        // x - x^3/3 + 2x^5/15 - 17x^7/315 + 62x^9/2835
        const double x2 = x * x;
        return x * (1.0 + x2 * (-1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (-17.0 / 315.0 + x2 * (62.0 / 2835.0)))));
    });
}

} // namespace mivex
