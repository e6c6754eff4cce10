#pragma once

#include "engine/LinearSmoother.h"

namespace mivex
{

// Placeholder: the unit comes with the sound engine; until then it passes the signal through.
struct BiquadFilter
{
    void prepare (double, double) noexcept {}
    void reset() noexcept {}
    void process (float*, float*, int) noexcept {}
};

} // namespace mivex
