#include "engine/effects/OutputStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace mivex
{

float saturateSample (float x) noexcept
{
    // The curve's limit for large inputs. Beyond about 1.8e19 x squared overflows single
    // precision and the fit gives infinity over infinity; long before that it equals its limit
    // to single precision, so large and infinite inputs take the limit itself.
    constexpr double limit = 0.821226666969744 / 0.814642734961073;
    constexpr float largeInput = 1.0e12f;

    if (std::isnan (x))
        return 0.0f;

    if (std::abs (x) > largeInput)
        return (float) std::copysign (limit, (double) x);

    // A rational fit: |x| and x squared in single precision, the rest in double precision.
    const float a = std::abs (x);
    const float x2 = x * x;
    const double xd = x, ad = a, x2d = x2;

    const double numerator = xd * (x2d * (0.821226666969744 * ad + 0.893229853513558) + 2.45550750702956 * ad + 2.45550750702956);
    const double denominator = std::abs (xd + 0.814642734961073 * xd * ad) * (x2d + 2.44506634652299) + 2.44506634652299;
    return (float) (numerator / denominator);
}

namespace
{
    /** Whether any sample is no number or beyond the fit's large-input bound, from the bits, so
        the test runs several samples per instruction. */
    bool anyBeyond (const float* samples, int numSamples, float bound) noexcept
    {
        uint32_t boundBits;
        std::memcpy (&boundBits, &bound, sizeof (boundBits));
        uint32_t beyond = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            beyond |= (uint32_t) ((bits & 0x7fffffffu) > boundBits);   // NaN's magnitude bits lie above infinity's
        }

        return beyond != 0;
    }
}

void saturateBlock (float* samples, int numSamples) noexcept
{
    // A block of ordinary samples takes the fit without branches, several samples per instruction;
    // one with a sample beyond the bound takes saturateSample's guarded path throughout.
    if (anyBeyond (samples, numSamples, 1.0e12f))
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = saturateSample (samples[i]);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        const float a = std::abs (x);
        const float x2 = x * x;
        const double xd = x, ad = a, x2d = x2;

        const double numerator = xd * (x2d * (0.821226666969744 * ad + 0.893229853513558) + 2.45550750702956 * ad + 2.45550750702956);
        const double denominator = std::abs (xd + 0.814642734961073 * xd * ad) * (x2d + 2.44506634652299) + 2.44506634652299;
        samples[i] = (float) (numerator / denominator);
    }
}

void clipBlock (float* samples, int numSamples) noexcept
{
    juce::FloatVectorOperations::clip (samples, samples, -2.0f, 2.0f, numSamples);
}

} // namespace mivex
