#pragma once

#include "engine/LinearSmoother.h"

namespace mivex
{

// Placeholder: the unit comes with the sound engine; until then it passes the signal through.
struct ModulatedDelay
{
    void prepare (double) noexcept {}
    void setDepth (float) noexcept {}
    void setRate (float) noexcept {}
    void processSample (float&, float&) noexcept {}
};

} // namespace mivex
