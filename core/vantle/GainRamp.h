#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vantle
{

/** A linear fade of every channel of a buffer, in towards 1 or out towards a floor. */
struct GainRamp
{
    float step = 0.01f;    // gain change per sample
    float gain = 1.0f;
    float floor = 0.0f;    // lowest gain of a fade-out
    int32_t fadeOut = 0;   // 0: fade in towards 1; 1: fade out towards the floor

    void restart() noexcept { gain = fadeOut != 0 ? 1.0f : floor; }
    void finish() noexcept  { gain = fadeOut != 0 ? floor : 1.0f; }

    /** Applies the ramp in place to the first numSamples samples of every channel. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
};

/** Prepares four consecutive ramps: two fade-ins, then two fade-outs, all left finished. */
void prepareGainRamps (GainRamp* ramps, double sampleRate, double milliseconds) noexcept;

} // namespace vantle
