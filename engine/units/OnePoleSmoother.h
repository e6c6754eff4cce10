/*
 * Low-passes a stream one sample at a time, blending each input into the remembered state with a
 * weight that setCutoff derives from the cutoff and sample rate.
 */
#pragma once

#include <cmath>

namespace mivex
{

/** One-pole low-pass used to soften LFO outputs and glides. */
struct OnePoleSmoother
{
    static constexpr double defaultNormalisedCutoff = 0.45;

    double normalisedCutoff = defaultNormalisedCutoff;   // cutoff / sample rate
    double a = std::exp (-2.0 * 3.14159265358979323846 * defaultNormalisedCutoff);
    double gain = 1.0 - a;
    double state = 0.0;

    void setCutoff (double hz, double sampleRate) noexcept
    {
        normalisedCutoff = hz / sampleRate;
        a = std::exp (-2.0 * 3.14159265358979323846 * normalisedCutoff);
        // The weights a and gain sum to 1, so a constant input settles at its own level.
        gain = 1.0 - a;
    }

    double process (double input) noexcept
    {
        state = a * state + gain * input;
        return state;
    }

    void reset (double value = 0.0) noexcept { state = value; }
};

} // namespace mivex
