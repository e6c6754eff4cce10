#pragma once

#include <cmath>

namespace mivex
{

/** A bare sine with output 0..1. */
struct SineOscillator
{
    float sampleRate = 44100.0f;
    float frequency = 1.0f;
    float phase = 0.0f;

    /** Not above 0 Hz stands still at a crawl of 0.0001 Hz. */
    void setFrequency (float hz) noexcept { frequency = hz > 0.0f ? hz : 0.0001f; }

    void setup (float newSampleRate, float hz) noexcept
    {
        sampleRate = newSampleRate;
        setFrequency (hz);
    }

    /** sin (x) for x in 0 .. 2 pi (and a little beyond either end), in single precision within
        3e-7 of the exact value: folded onto -pi/2 .. pi/2 and summed as the Taylor series to the
        11th power, whose remainder there is below 6e-8. A few multiplications instead of a library
        call on every sample. */
    static float sine (float x) noexcept
    {
        constexpr float pi = 3.14159265358979323846f;
        constexpr float halfPi = 1.57079632679489661923f;

        // sin (x) = sin (pi - x) = -sin (x - pi) = sin (x - 2 pi) folds every x onto the middle.
        float y = x > halfPi ? pi - x : x;        // x in pi/2 .. 2 pi becomes -pi .. pi/2
        if (y < -halfPi)
            y = -pi - y;                          // -pi .. -pi/2 becomes -pi/2 .. 0

        const float y2 = y * y;
        return y * (1.0f + y2 * (-1.0f / 6.0f + y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f
                 + y2 * (1.0f / 362880.0f + y2 * (-1.0f / 39916800.0f))))));
    }

    float next() noexcept
    {
        constexpr float twoPi = 6.28318530717958647692f;

        const float value = (sine (phase) + 1.0f) * 0.5f;
        phase += twoPi * frequency / sampleRate;

        // One wrap by division: a subtraction loop never ends when the increment dwarfs the period.
        if (phase > twoPi)
            phase = std::fmod (phase, twoPi);
        if (! std::isfinite (phase))
            phase = 0.0f;

        return value;
    }
};

} // namespace mivex
