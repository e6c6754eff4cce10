#pragma once

#include "engine/LinearSmoother.h"

namespace mivex
{

// Placeholder: the unit comes with the sound engine; until then it passes the signal through.
struct SequencerVoice
{
    void prepare (double) noexcept {}
    float renderSample() noexcept { return 0.0f; }
};

} // namespace mivex
