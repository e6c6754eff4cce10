#pragma once

#include "engine/units/CubicOddTable.h"
#include "engine/units/SaturatingOddTable.h"

#include <cmath>

namespace mivex
{

/** The error function in single precision for the voice's soft saturation: within one unit in the
    last place of the exact value, at about twice the throughput of the library's erff, because it
    has no branches beyond its three ranges. approximateErf, cheaper still and inline, is the
    saturation of the echo and the octave filter. */
class ErrorFunction
{
public:
    static float erf (float x) noexcept;

    /** The effects' saturation: within 4e-7 of the exact value (absolute), in single precision
        and inline, from a cubic table. */
    static float approximateErf (float x) noexcept { return cubicTable (x); }

private:
    // Degree 6 around the centres of 32 intervals of 1/8 between 0 and 4; from 4 on erf is 1 in
    // single precision.
    struct Table : SaturatingOddTable<32, 6>
    {
        Table() noexcept;
    };

    static const Table table;

    // 64 intervals of 1/16 up to 4.
    static inline const CubicOddTable<64> cubicTable { [] (double x, double* c)
    {
        const double slope = 1.1283791670955125739 * std::exp (-x * x);   // 2/sqrt(pi) exp(-x^2)
        c[0] = std::erf (x);
        c[1] = slope;
        c[2] = -x * slope;
        c[3] = (4.0 * x * x - 2.0) * slope / 6.0;
    } };
};

} // namespace mivex
