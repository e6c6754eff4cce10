#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace vantle
{

/** The one gate for every normalised value that enters a parameter, from any host, the editor,
    MIDI or a state: a value that is no finite number keeps the previous value, any other is
    clamped to 0..1. Nothing downstream (an index from a crossfade, a smoother's target, a gain)
    ever sees NaN, an infinity or 1e30. */
inline float sanitiseNormalisedValue (float incoming, float previous) noexcept
{
    if (! std::isfinite (incoming))
        return std::isfinite (previous) ? juce::jlimit (0.0f, 1.0f, previous) : 0.0f;

    return juce::jlimit (0.0f, 1.0f, incoming);
}

} // namespace vantle
