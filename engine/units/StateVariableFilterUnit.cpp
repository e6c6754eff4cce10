/*
 * Filters two channels while cutoff, resonance and gain glide to targets held in smoothers.
 * Setters normally move only those targets; processing advances the smoothers on channel 0 and
 * rebuilds the coefficients from the values reached. Once nothing ramps, processBlock hands the
 * remaining samples to a loop with fixed coefficients and a mode chosen at compile time. Both
 * paths continue from the same integrator states, so the handover needs no reset.
 */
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
        // Resonance 0 gives Q 0.5 and 0.75 gives 2; at 1 the division yields infinity, which
        // updateCoefficients turns into R = 0, no damping.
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
    // Stays 1 Hz under half the rate, where the tangent in updateCoefficients would blow up: 15999
    // Hz at 32 kHz, but 22000 Hz at 44.1 kHz.
    cutoffLimit = std::min ((float) ((sampleRate - 2.0) * 0.5), maximumCutoff);
    cutoffSmoother.target = std::clamp (cutoffSmoother.target, 0.0f, cutoffLimit);
    settleSmoothers();
    takeSettledTargets();
}

void StateVariableFilterUnit::reset (bool recompute) noexcept
{
    // With recompute false these values stay in force until the next coefficient update, even
    // though cutoff and Q below already hold their targets.
    g = 1.0f;
    R = 1.0f;
    takeStepConstants();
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

// Needed after settling because processSample refreshes the coefficients only while a ramp runs;
// without it the old ones would stay.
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
    // Clamped before the comparison, so repeating an out-of-range request matches the stored
    // target and returns early.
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
    // Gain has no range limit here: 0 makes the band shelf pass its input unchanged, and a
    // negative value subtracts the band.
    if (linearGain == gainSmoother.target)
        return;

    gainSmoother.setTarget (linearGain);

    if (gainSmoother.steps <= 0)
        takeSettledTargets();
}

void StateVariableFilterUnit::setCutoffNow (float hz) noexcept
{
    hz = std::clamp (hz, 1.0f, cutoffLimit);
    // The smoother moves too, or the next advance would overwrite the new cutoff with its own
    // value.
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
    // A cutoff at a quarter of the rate gives g = 1.
    g = std::tan (pi * cutoff / (float) sampleRate);
    R = 1.0f / (2.0f * Q);
    shelfGain = gain;
    takeStepConstants();
}

// Must follow every change of g or R: tick works from those two directly, while the settled steps
// read these derived values.
void StateVariableFilterUnit::takeStepConstants() noexcept
{
    damping = 2.0f * R + g;
    inverseDenominator = 1.0f / (1.0f + 2.0f * R * g + g * g);
}

// Runs once per sample pair; advancing for channel 1 as well would halve the ramp time.
void StateVariableFilterUnit::advanceSmoothers() noexcept
{
    cutoff = cutoffSmoother.next();
    resonance = resonanceSmoother.next();
    Q = qFromResonance (resonance);
    gain = gainSmoother.next();
    updateCoefficients();
}

template <int Mode>
void StateVariableFilterUnit::processSettledBlock (float* channel0, float* channel1, int numSamples) noexcept
{
    // tick's step and rounding, with the constants and the mode out of the loop.
    const float k = 2.0f * R + g;
    // Kept as a divisor, not a reciprocal, so results match tick's and the rounding does not
    // change when a ramp ends.
    const float denominator = 1.0f + 2.0f * R * g + g * g;
    // Local copies spare reloading the states after each write to the float buffers, which might
    // alias them.
    float a1 = s1[0], a2 = s2[0], b1 = s1[1], b2 = s2[1];

    for (int i = 0; i < numSamples; ++i)
    {
        const float x0 = channel0[i], x1 = channel1[i];
        const float hp0 = (x0 - k * a1 - a2) / denominator;
        const float hp1 = (x1 - k * b1 - b2) / denominator;
        const float bp0 = g * hp0 + a1, bp1 = g * hp1 + b1;
        const float lp0 = g * bp0 + a2, lp1 = g * bp1 + b2;
        // Each state moves by twice its integrator's increment. From cleared states with g = R =
        // 1, an input of 1 gives hp = bp = lp = 0.25 and leaves both states at 0.5.
        a1 = bp0 + g * hp0;
        b1 = bp1 + g * hp1;
        a2 = lp0 + g * bp0;
        b2 = lp1 + g * bp1;
        channel0[i] = output<Mode> (x0, hp0, bp0, lp0);
        channel1[i] = output<Mode> (x1, hp1, bp1, lp1);
    }

    s1[0] = a1;
    s2[0] = a2;
    s1[1] = b1;
    s2[1] = b2;
}

void StateVariableFilterUnit::processBlock (float* channel0, float* channel1, int numSamples) noexcept
{
    int i = 0;

    // The ramp test repeats for each sample, and channel 0 goes first because its call updates the
    // coefficients channel 1 then uses.
    for (; i < numSamples && isSmoothing(); ++i)
    {
        channel0[i] = processSample (channel0[i], 0);
        channel1[i] = processSample (channel1[i], 1);
    }

    channel0 += i;
    channel1 += i;
    // With 441 ramp samples in a block of 512, 71 remain; if the ramp outlasts the block, 0 remain
    // and the settled loop does nothing.
    numSamples -= i;

    switch (mode)
    {
        case lowPass:          processSettledBlock<lowPass> (channel0, channel1, numSamples); break;
        case bandPass:         processSettledBlock<bandPass> (channel0, channel1, numSamples); break;
        case highPass:         processSettledBlock<highPass> (channel0, channel1, numSamples); break;
        case unitGainBandPass: processSettledBlock<unitGainBandPass> (channel0, channel1, numSamples); break;
        case bandShelf:        processSettledBlock<bandShelf> (channel0, channel1, numSamples); break;
        case notch:            processSettledBlock<notch> (channel0, channel1, numSamples); break;
        case allPass:          processSettledBlock<allPass> (channel0, channel1, numSamples); break;
        case peak:             processSettledBlock<peak> (channel0, channel1, numSamples); break;
        // An unlisted mode value falls back to low-pass, as in tick.
        default:               processSettledBlock<lowPass> (channel0, channel1, numSamples); break;
    }
}

} // namespace mivex
