#pragma once

#include "engine/units/SaturatingOddTable.h"

namespace mivex
{

/** The error function in single precision for the voice's soft saturation: within one unit in the
    last place of the exact value, at about twice the throughput of the library's erff, because it
    has no branches beyond its three ranges. */
class ErrorFunction
{
public:
    static float erf (float x) noexcept;

private:
    // Degree 6 around the centres of 32 intervals of 1/8 between 0 and 4; from 4 on erf is 1 in
    // single precision.
    struct Table : SaturatingOddTable<32, 6>
    {
        Table() noexcept;
    };

    static const Table table;
};

} // namespace mivex
