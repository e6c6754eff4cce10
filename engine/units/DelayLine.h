#pragma once

#include "engine/units/LinearSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace mivex
{

/** Stereo circular delay with a smoothed fractional delay (in samples), optional feedback of
    its own output and optional clamping of what it writes. */
class DelayLine
{
public:
    DelayLine();

    /** Rounds up to a power of two, allocates and clears; not for the audio thread. */
    void setSize (int numSamples);

    /** Takes the rate and gives the delay its ramp time and the feedback a 10 ms ramp,
        each settled at its target. */
    void prepare (double newSampleRate) noexcept;

    /** Clears the memory and the fed-back outputs. */
    void reset() noexcept;

    void processSample (float& left, float& right) noexcept
    {
        writeIndex = (writeIndex - 1) & mask;

        const float fb = feedback.next();
        float inL = left + fb * lastOutputLeft;
        float inR = right + fb * lastOutputRight;

        if (clamp)
        {
            inL = juce::jlimit (-1.0f, 1.0f, inL);
            inR = juce::jlimit (-1.0f, 1.0f, inR);
        }

        float* const l = buffer.getWritePointer (0);
        float* const r = buffer.getWritePointer (1);
        l[writeIndex] = inL;
        r[writeIndex] = inR;

        const float d = delay.next();
        const int i = (int) d;
        const float f = d - (float) i;
        const int a = (writeIndex + i) & mask;
        const int b = (a + 1) & mask;

        lastOutputLeft = left = (1.0f - f) * l[a] + f * l[b];
        lastOutputRight = right = (1.0f - f) * r[a] + f * r[b];
    }

    void process (float* left, float* right, int numSamples) noexcept
    {
        for (int n = 0; n < numSamples; ++n)
            processSample (left[n], right[n]);
    }

    int getSize() const noexcept       { return mask + 1; }
    int getWriteIndex() const noexcept { return writeIndex; }

    double delayRampTime = 0.01;   // seconds; the owner sets it before prepare
    bool clamp = false;
    LinearSmoother feedback;       // gain of the fed-back output
    LinearSmoother delay;          // delay in samples

private:
    juce::AudioBuffer<float> buffer;
    int mask = 0;
    int writeIndex = 0;            // counts down
    double sampleRate = 44100.0;
    float lastOutputLeft = 0.0f, lastOutputRight = 0.0f;
};

} // namespace mivex
