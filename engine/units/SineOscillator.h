#pragma once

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

    float next() noexcept;
};

} // namespace mivex
