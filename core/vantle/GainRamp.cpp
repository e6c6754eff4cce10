/*
 * Applies a per-sample linear gain to a buffer and sets up groups of four such ramps. The gain
 * carries over from one process call to the next, so a fade can span several blocks.
 */
#include "core/vantle/GainRamp.h"

namespace vantle
{

void GainRamp::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const int numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();
    buffer.setNotClear();

    for (int i = 0; i < numSamples; ++i)
    {
        if (fadeOut == 0)
        {
            const float g = gain;

            // Once the gain reaches 1, samples pass through untouched.
            if (g < 1.0f)
                for (int ch = 0; ch < numChannels; ++ch)
                    channels[ch][i] *= g;

            gain = g + step;
        }
        else
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                // The limit is applied before the multiplication. With step 0.25 and floor 0.5,
                // the gains are 1, 0.75, 0.5, 0.5.
                if (gain < floor)
                    gain = floor;

                channels[ch][i] *= gain;
            }

            gain -= step;
        }
    }
}

void prepareGainRamps (GainRamp* ramps, double sampleRate, double milliseconds) noexcept
{
    // single precision, as the ramps have always been computed
    const float step = 1.0f / ((float) milliseconds / 1000.0f * (float) sampleRate);

    for (int i = 0; i < 4; ++i)
    {
        ramps[i].step = step;
        ramps[i].fadeOut = i >= 2 ? 1 : 0;
        // finish picks its end value by fadeOut, which must be set first.
        ramps[i].finish();
    }
}

} // namespace vantle
