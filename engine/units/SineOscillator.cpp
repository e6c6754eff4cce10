#include "engine/units/SineOscillator.h"

#include <cmath>

namespace mivex
{

float SineOscillator::next() noexcept
{
    constexpr float twoPi = 6.28318530717958647692f;

    const float value = (std::sin (phase) + 1.0f) * 0.5f;
    phase += twoPi * frequency / sampleRate;

    // One wrap by division: a subtraction loop never ends when the increment dwarfs the period.
    if (phase > twoPi)
        phase = std::fmod (phase, twoPi);
    if (! std::isfinite (phase))
        phase = 0.0f;

    return value;
}

} // namespace mivex
