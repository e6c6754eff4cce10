#pragma once

#include "engine/units/LinearSmoother.h"

namespace mivex
{

/** Two-channel trapezoidal (TPT) state-variable filter in single precision.

    Cutoff, resonance and shelf gain glide through their own smoothers; the coefficients
    are recomputed only while one of them moves, on channel 0, so a stereo owner runs
    channel 0 before channel 1 for every sample.
*/
class StateVariableFilterUnit
{
public:
    enum Mode
    {
        lowPass = 0,
        bandPass = 1,
        highPass = 2,
        unitGainBandPass = 3,
        bandShelf = 4,
        notch = 5,
        allPass = 6,
        peak = 7
    };

    StateVariableFilterUnit() noexcept = default;

    /** Does nothing for the rate already prepared; otherwise re-derives the ramps and settles
        every smoother at its target. The integrator states are kept. */
    void prepare (double newSampleRate) noexcept;

    /** Clears the states and settles the smoothers at their targets. */
    void reset (bool recompute = true) noexcept;

    void setCutoff (float hz) noexcept;
    void setResonance (float newResonance) noexcept;

    /** Linear gain of the band-shelf mode, with the same ramp rules as the resonance. */
    void setGain (float linearGain) noexcept;

    /** Set at once, without a ramp. */
    void setCutoffNow (float hz) noexcept;
    void setResonanceNow (float newResonance) noexcept;

    void updateCoefficients() noexcept;

    float processSample (float x, int channel) noexcept
    {
        if (channel == 0 && isSmoothing())
            advanceSmoothers();

        return tick (x, channel);
    }

    void processBlock (float* channel0, float* channel1, int numSamples) noexcept;

    /** One step with the current coefficients, no smoothing. */
    float tick (float x, int channel) noexcept
    {
        float& z1 = s1[channel];
        float& z2 = s2[channel];

        const float hp = (x - (2.0f * R + g) * z1 - z2) / (1.0f + 2.0f * R * g + g * g);
        const float bp = g * hp + z1;
        const float lp = g * bp + z2;
        z1 = bp + g * hp;
        z2 = lp + g * bp;

        switch (mode)
        {
            case lowPass:          return lp;
            case bandPass:         return bp;
            case highPass:         return hp;
            case unitGainBandPass: return 2.0f * R * bp;
            case bandShelf:        return x + 2.0f * R * bp * shelfGain;
            case notch:            return x - 2.0f * R * bp;
            case allPass:          return x - 4.0f * R * bp;
            case peak:             return lp - hp;
            default:               return lp;
        }
    }

    /** The settled step itself, on given coefficients and states: tick's step with the
        reciprocal of its denominator in place of the division. */
    template <int Mode>
    static float settledTick (float x, float g, float damping, float inverseDenominator, float R, float shelfGain,
                              float& z1, float& z2) noexcept
    {
        const float hp = (x - damping * z1 - z2) * inverseDenominator;
        const float bp = g * hp + z1;
        const float lp = g * bp + z2;
        z1 = bp + g * hp;
        z2 = lp + g * bp;
        return output<Mode> (x, hp, bp, lp, R, shelfGain);
    }

    /** One step with the current coefficients, no smoothing, in a mode fixed at compile time:
        the step of tick with the reciprocal of its denominator, which the coefficient update
        keeps, in place of the division. Within a few units in the last place of tick; for owners
        whose coefficients stand still over a block (isSmoothing() is false), in their hot loops. */
    template <int Mode>
    float tickSettled (float x, int channel) noexcept
    {
        return settledTick<Mode> (x, g, damping, inverseDenominator, R, shelfGain, s1[channel], s2[channel]);
    }

    /** tickSettled<lowPass> regrouped so that the input reaches the output through one product
        and one sum, for a feedback loop that waits on the output: lp = z2 + g z1 - g^2 h q +
        g^2 h x, with q = (2R + g) z1 + z2 and h the denominator's reciprocal. The states take
        tick's updates. Within a few units in the last place of tickSettled at any cutoff: no
        coefficient is formed as a difference from 1. */
    float lowPassSettledForFeedback (float x, int channel) noexcept
    {
        float& z1 = s1[channel];
        float& z2 = s2[channel];

        const float q = damping * z1 + z2;
        const float gg = g * g * inverseDenominator;
        const float lp = (z2 + g * z1 - gg * q) + gg * x;
        const float hp = (x - q) * inverseDenominator;
        const float bp = g * hp + z1;
        z1 = bp + g * hp;
        z2 = lp + g * bp;
        return lp;
    }

    /** The settled step's coefficients and both channels' states, copied out for a hot loop that
        keeps them in locals (where stores to other memory cannot clobber them) and handed back
        with takeStates. Its steps are tickSettled's. */
    struct SettledStep
    {
        float g, damping, inverseDenominator, R, shelfGain;
        float s1[2], s2[2];

        template <int Mode>
        float tick (float x, int channel) noexcept
        {
            return settledTick<Mode> (x, g, damping, inverseDenominator, R, shelfGain, s1[channel], s2[channel]);
        }
    };

    SettledStep settledStep() const noexcept
    {
        return { g, damping, inverseDenominator, R, shelfGain, { s1[0], s1[1] }, { s2[0], s2[1] } };
    }

    void takeStates (const SettledStep& step) noexcept
    {
        s1[0] = step.s1[0];
        s1[1] = step.s1[1];
        s2[0] = step.s2[0];
        s2[1] = step.s2[1];
    }

    bool isSmoothing() const noexcept
    {
        return cutoffSmoother.isRamping() || resonanceSmoother.isRamping() || gainSmoother.isRamping();
    }

    float getCutoff() const noexcept          { return cutoff; }
    float getCutoffTarget() const noexcept    { return cutoffSmoother.target; }
    float getResonance() const noexcept       { return resonance; }
    float getResonanceTarget() const noexcept { return resonanceSmoother.target; }
    float getQ() const noexcept               { return Q; }
    float getGain() const noexcept            { return gain; }
    float getG() const noexcept               { return g; }
    float getR() const noexcept               { return R; }
    float getCutoffLimit() const noexcept     { return cutoffLimit; }
    double getSampleRate() const noexcept     { return sampleRate; }

    int mode = lowPass;   // owners set it directly

private:
    template <int Mode>
    float output (float x, float hp, float bp, float lp) const noexcept
    {
        return output<Mode> (x, hp, bp, lp, R, shelfGain);
    }

    template <int Mode>
    static float output (float x, float hp, float bp, float lp, float R, float shelfGain) noexcept
    {
        if constexpr (Mode == lowPass)               return lp;
        else if constexpr (Mode == bandPass)         return bp;
        else if constexpr (Mode == highPass)         return hp;
        else if constexpr (Mode == unitGainBandPass) return 2.0f * R * bp;
        else if constexpr (Mode == bandShelf)        return x + 2.0f * R * bp * shelfGain;
        else if constexpr (Mode == notch)            return x - 2.0f * R * bp;
        else if constexpr (Mode == allPass)          return x - 4.0f * R * bp;
        else if constexpr (Mode == peak)             return lp - hp;
        else                                         return lp;
    }

    /** The block once no ramp moves: tick's exact step with the mode chosen once. */
    template <int Mode>
    void processSettledBlock (float* channel0, float* channel1, int numSamples) noexcept;

    void advanceSmoothers() noexcept;
    void settleSmoothers() noexcept;
    void takeSettledTargets() noexcept;
    void takeStepConstants() noexcept;

    float cutoff = 1000.0f;
    float resonance = 0.5f;
    float Q = 1.0f;
    float gain = 1.0f;
    double sampleRate = 44100.0;
    bool prepared = false;
    float g = 1.0f;
    float R = 1.0f;
    float shelfGain = 1.0f;   // the gain as of the last coefficient update
    float damping = 3.0f;              // 2R + g, as of the last coefficient update
    float inverseDenominator = 0.25f;  // 1 / (1 + 2R g + g^2), likewise
    float s1[2] {};
    float s2[2] {};

    LinearSmoother cutoffSmoother, resonanceSmoother, gainSmoother;

    float cutoffLimit = 22000.0f;
    double rampTime = 0.01;   // seconds; a double, so 10 ms is 441 samples at 44.1 kHz rather than 440
};

} // namespace mivex
