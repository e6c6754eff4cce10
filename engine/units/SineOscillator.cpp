#include "engine/units/SineOscillator.h"

#include <cmath>

namespace mivex
{

float SineOscillator::next() noexcept
{
    constexpr float twoPi = 6.28318530717958647692f;

    const float value = (std::sin (phase) + 1.0f) * 0.5f;
    phase += twoPi * frequency / sampleRate;

    while (phase > twoPi)
        phase -= twoPi;

    return value;
}

} // namespace mivex
