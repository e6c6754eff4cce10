#pragma once

#include "engine/units/SaturatingOddTable.h"

namespace mivex
{

/** The hyperbolic tangent in single precision for the phaser's feedback saturation: within one
    unit in the last place of the exact value, without the library's exp and division, in the
    same table-driven shape as ErrorFunction. */
class HyperbolicTangent
{
public:
    static float tanh (float x) noexcept;

private:
    // Degree 7 around the centres of 72 intervals of 1/8 between 0 and 9; from 9 on tanh is 1 in
    // single precision.
    struct Table : SaturatingOddTable<72, 7>
    {
        Table() noexcept;
    };

    static const Table table;
};

} // namespace mivex
