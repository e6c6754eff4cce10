#include "engine/effects/OctaveEffect.h"

#include "engine/effects/EffectMix.h"
#include "engine/units/ErrorFunction.h"

#include <cmath>

namespace mivex
{

// Named by their centres: 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 Hz.
const OctaveEffect::Band OctaveEffect::bands[numBands] = {
    { 20.0f,    37.0f,    0.8232f },
    { 45.0f,    94.0f,    0.8232f },
    { 90.0f,    193.0f,   0.8232f },
    { 180.0f,   356.0f,   0.8232f },
    { 363.0f,   726.0f,   0.8232f },
    { 666.0f,   1500.0f,  0.8232f },
    { 1400.0f,  2900.0f,  0.79f },
    { 2900.0f,  5700.0f,  0.79f },
    { 5500.0f,  11100.0f, 0.8232f },
    { 10900.0f, 20000.0f, 0.8232f },
};

OctaveEffect::OctaveEffect()
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].mode = StateVariableFilterUnit::lowPass;
        highPasses[stage].mode = StateVariableFilterUnit::highPass;
        lowPasses[stage].setResonance (defaultResonance);
        highPasses[stage].setResonance (defaultResonance);
    }
}

void OctaveEffect::prepare (double sampleRate)
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].prepare (sampleRate);
        highPasses[stage].prepare (sampleRate);
    }
}

void OctaveEffect::reset() noexcept
{
    for (int stage = 0; stage < 2; ++stage)
    {
        lowPasses[stage].reset (true);
        highPasses[stage].reset (true);
    }
}

void OctaveEffect::setBand (int index) noexcept
{
    if (index == band)
        return;

    band = index;

    if (index < 0 || index >= numBands)
        return;

    const auto& row = bands[index];

    for (int stage = 0; stage < 2; ++stage)
    {
        highPasses[stage].setCutoff (row.lowerEdgeHz);
        highPasses[stage].setResonance (row.resonance);
        lowPasses[stage].setCutoff (row.upperEdgeHz);
        lowPasses[stage].setResonance (row.resonance);
    }
}

bool OctaveEffect::isRetuning() const noexcept
{
    for (int stage = 0; stage < 2; ++stage)
        if (highPasses[stage].isSmoothing() || lowPasses[stage].isSmoothing())
            return true;

    return false;
}

inline void OctaveEffect::filterSettled (float& left, float& right) noexcept
{
    using Filter = StateVariableFilterUnit;

    for (int stage = 0; stage < 2; ++stage)
    {
        left = highPasses[stage].tickSettled<Filter::highPass> (left, 0);
        right = highPasses[stage].tickSettled<Filter::highPass> (right, 1);
        left = lowPasses[stage].tickSettled<Filter::lowPass> (left, 0);
        right = lowPasses[stage].tickSettled<Filter::lowPass> (right, 1);
    }

    left = ErrorFunction::approximateErf (left);
    right = ErrorFunction::approximateErf (right);
}

void OctaveEffect::filterSample (float& left, float& right) noexcept
{
    if (! isRetuning())
    {
        filterSettled (left, right);
        return;
    }

    // Channel 0 first: it advances each filter's ramps for both channels.
    for (int stage = 0; stage < 2; ++stage)
    {
        left = highPasses[stage].processSample (left, 0);
        right = highPasses[stage].processSample (right, 1);
        left = lowPasses[stage].processSample (left, 0);
        right = lowPasses[stage].processSample (right, 1);
    }

    left = ErrorFunction::approximateErf (left);
    right = ErrorFunction::approximateErf (right);
}

void OctaveEffect::filterBlock (float* left, float* right, int numSamples) noexcept
{
    int i = 0;

    // A retune glides sample by sample; once it has landed the filters stand still.
    for (; i < numSamples && isRetuning(); ++i)
        filterSample (left[i], right[i]);

    for (; i < numSamples; ++i)
        filterSettled (left[i], right[i]);
}

void OctaveEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    processBlocksMixedWithEnable<RaisedCrossfadeMixLaw> (left, right, numSamples, mix, enable,
                                                         [this] (float* l, float* r, int n) { filterBlock (l, r, n); });
}

} // namespace mivex
