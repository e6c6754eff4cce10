#include "engine/units/StateVariableFilterUnit.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

namespace
{
    constexpr float maximumCutoff = 22000.0f;

    // In double, so a resonance near 1 gives a very large Q instead of a rounding artefact.
    float qFromResonance (float r) noexcept
    {
        return (float) (1.0 / (2.0 * (1.0 - (double) r)));
    }
}

void StateVariableFilterUnit::prepare (double newSampleRate) noexcept
{
    // The first preparation always settles: the constructed working values (resonance 0.5, g and
    // R of 1) are not the smoothers' targets, and at the constructed rate of 44.1 kHz they stayed.
    if (newSampleRate == sampleRate && prepared)
        return;

    prepared = true;
    sampleRate = newSampleRate;
    cutoffLimit = std::min ((float) ((sampleRate - 2.0) * 0.5), maximumCutoff);
    cutoffSmoother.target = std::clamp (cutoffSmoother.target, 0.0f, cutoffLimit);
    settleSmoothers();
    takeSettledTargets();
}

void StateVariableFilterUnit::reset (bool recompute) noexcept
{
    g = 1.0f;
    R = 1.0f;
    s1[0] = s1[1] = 0.0f;
    s2[0] = s2[1] = 0.0f;

    settleSmoothers();
    cutoff = cutoffSmoother.target;
    resonance = resonanceSmoother.target;
    Q = qFromResonance (resonance);
    gain = gainSmoother.target;

    if (recompute)
        updateCoefficients();
}

void StateVariableFilterUnit::settleSmoothers() noexcept
{
    for (auto* s : { &cutoffSmoother, &resonanceSmoother, &gainSmoother })
    {
        s->setSampleRate (sampleRate);
        s->reset (rampTime);
    }
}

void StateVariableFilterUnit::takeSettledTargets() noexcept
{
    cutoff = cutoffSmoother.target;
    resonance = resonanceSmoother.target;
    Q = qFromResonance (resonance);
    gain = gainSmoother.target;
    updateCoefficients();
}

void StateVariableFilterUnit::setCutoff (float hz) noexcept
{
    hz = std::clamp (hz, 1.0f, cutoffLimit);

    if (hz == cutoffSmoother.target)
        return;

    cutoffSmoother.setTarget (hz);

    // A ramp of no length jumps, so nothing would move to pick the new value up.
    if (cutoffSmoother.steps <= 0)
        takeSettledTargets();
}

void StateVariableFilterUnit::setResonance (float newResonance) noexcept
{
    newResonance = std::clamp (newResonance, 0.0f, 1.0f);

    if (newResonance == resonanceSmoother.target)
        return;

    resonanceSmoother.setTarget (newResonance);

    if (resonanceSmoother.steps <= 0)
        takeSettledTargets();
}

void StateVariableFilterUnit::setGain (float linearGain) noexcept
{
    if (linearGain == gainSmoother.target)
        return;

    gainSmoother.setTarget (linearGain);

    if (gainSmoother.steps <= 0)
        takeSettledTargets();
}

void StateVariableFilterUnit::setCutoffNow (float hz) noexcept
{
    hz = std::clamp (hz, 1.0f, cutoffLimit);
    cutoffSmoother.setCurrentAndTarget (hz);
    cutoff = hz;
    updateCoefficients();
}

void StateVariableFilterUnit::setResonanceNow (float newResonance) noexcept
{
    newResonance = std::clamp (newResonance, 0.0f, 1.0f);
    resonanceSmoother.setCurrentAndTarget (newResonance);
    resonance = newResonance;
    Q = qFromResonance (resonance);
    updateCoefficients();
}

void StateVariableFilterUnit::updateCoefficients() noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    g = std::tan (pi * cutoff / (float) sampleRate);
    R = 1.0f / (2.0f * Q);
    shelfGain = gain;
}

void StateVariableFilterUnit::advanceSmoothers() noexcept
{
    cutoff = cutoffSmoother.next();
    resonance = resonanceSmoother.next();
    Q = qFromResonance (resonance);
    gain = gainSmoother.next();
    updateCoefficients();
}

void StateVariableFilterUnit::processBlock (float* channel0, float* channel1, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        channel0[i] = processSample (channel0[i], 0);
        channel1[i] = processSample (channel1[i], 1);
    }
}

} // namespace mivex
