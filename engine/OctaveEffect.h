#pragma once

#include "engine/LinearSmoother.h"

namespace mivex
{

// Placeholder: the unit comes with the sound engine; until then it passes the signal through.
struct OctaveEffect
{
    void prepare (double) noexcept {}
    void reset() noexcept {}
    void process (float*, float*, int, LinearSmoother&, LinearSmoother&) noexcept {}
};

} // namespace mivex
