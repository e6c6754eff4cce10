#pragma once

#include "engine/units/CubicOddTable.h"
#include "engine/units/SaturatingOddTable.h"

#include <cmath>

namespace mivex
{

/** The hyperbolic tangent in single precision: tanh within one unit in the last place of the
    exact value, without the library's exp and division, in the same table-driven shape as
    ErrorFunction; approximateTanh, cheaper still and inline, for the phaser's feedback. */
class HyperbolicTangent
{
public:
    static float tanh (float x) noexcept;

    /** The phaser's feedback saturation: within 4e-7 of the exact value (absolute), in single
        precision and inline, from a cubic table. */
    static float approximateTanh (float x) noexcept { return cubicTable (x); }

private:
    // Degree 7 around the centres of 72 intervals of 1/8 between 0 and 9; from 9 on tanh is 1 in
    // single precision.
    struct Table : SaturatingOddTable<72, 7>
    {
        Table() noexcept;
    };

    static const Table table;

    // 144 intervals of 1/16 up to 9.
    static inline const CubicOddTable<144> cubicTable { [] (double x, double* c)
    {
        const double t = std::tanh (x), slope = 1.0 - t * t;
        c[0] = t;
        c[1] = slope;
        c[2] = -t * slope;
        c[3] = -slope * (1.0 - 3.0 * t * t) / 3.0;
    } };
};

} // namespace mivex
