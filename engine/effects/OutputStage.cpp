#include "engine/effects/OutputStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace mivex
{

float saturateSample (float x) noexcept
{
    // A rational fit: |x| and x squared in single precision, the rest in double precision.
    const float a = std::abs (x);
    const float x2 = x * x;
    const double xd = x, ad = a, x2d = x2;

    const double numerator = xd * (x2d * (0.821226666969744 * ad + 0.893229853513558) + 2.45550750702956 * ad + 2.45550750702956);
    const double denominator = std::abs (xd + 0.814642734961073 * xd * ad) * (x2d + 2.44506634652299) + 2.44506634652299;
    return (float) (numerator / denominator);
}

void saturateBlock (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = saturateSample (samples[i]);
}

void clipBlock (float* samples, int numSamples) noexcept
{
    juce::FloatVectorOperations::clip (samples, samples, -2.0f, 2.0f, numSamples);
}

} // namespace mivex
