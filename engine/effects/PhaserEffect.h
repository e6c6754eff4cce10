#pragma once

#include "engine/effects/EffectMix.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/StateVariableFilterUnit.h"
#include "engine/units/WavetableLfo.h"

namespace mivex
{

/** Effect number 2: a 16-stage stereo phaser.

    Sixteen first-order all-passes per channel are swept between 80 Hz and 8000 Hz by a sine
    LFO; the chain's output, saturated with tanh and low-passed at 12 kHz, feeds back into the
    chain's input with a gain between -0.99 and +0.99.
*/
class PhaserEffect
{
public:
    PhaserEffect();

    /** New rate for the LFO and the smoothers; clears the feedback and all-pass memories. */
    void prepare (double sampleRate);

    /** Clears the feedback and all-pass memories. */
    void reset() noexcept;

    /** Feedback from the normalised Phaser Feedback: -0.99 at 0, none at the middle, +0.99 at 1. */
    void setFeedback (float normalisedFeedback) noexcept;

    /** No audio running: the feedback jumps to its target. */
    void settleSmoothers() noexcept { feedback.setCurrentAndTarget (feedback.target); }

    /** The sweep rate in Hz (0.01 Hz at least). */
    void setLfoRate (float hz) noexcept { sweep.setRate (hz); }

    /** The all-pass coefficient for a sweep position s (0..1) before the coefficient scale:
        the sweep frequency, 80 Hz to 8000 Hz, as a fraction of Nyquist, at most 0.99. */
    static float sweepCoefficient (float s, double sampleRate) noexcept;

    /** One wet stereo sample: the all-pass chain's outputs replace the inputs. */
    void processSample (float& left, float& right) noexcept;

    /** A block in place, mixed with the dry signal by the Mix smoother and faded by the Enable
        smoother; sample for sample what processSample gives. */
    void process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept;

    /** The share of its input that process passes straight through now (see throughGain). */
    float dryPathGain (const LinearSmoother& enable) const noexcept { return throughGain (mixGains.getDryGain(), enable); }

    static constexpr int numStages = 16;
    static constexpr float coefficientScale = 0.666f;
    static constexpr float feedbackLowPassHz = 12000.0f;

    WavetableLfo sweep;   // read with nextSine; public so a sweep can be held still

private:
    float nextCoefficient() noexcept;
    bool hasFeedback() const noexcept { return feedback.isRamping() || feedback.target != 0.0f; }
    void runChains (float& left, float& right, float a, float fb) noexcept;
    void runChainsWithFeedback (float& left, float& right, float a, float fb) noexcept;
    void feedBack (float left, float right) noexcept;
    void processWet (float* left, float* right, int numSamples) noexcept;
    void runChainsWithoutFeedback (float* left, float* right, const float* coefficients, int numSamples) noexcept;

    LinearSmoother feedback, scale;
    GlidingMixGains<CentreFullMixLaw> mixGains;   // the dry and wet gains of the Mix
    float lastFeedbackLeft = 0.0f, lastFeedbackRight = 0.0f;

    // Stage k's states at 2k (left) and 2k + 1 (right), as the stages' vectors take them.
    alignas (16) float states[2 * numStages] {};

    StateVariableFilterUnit feedbackLowPass;
    double sampleRate = 44100.0;
    float inverseHalfRate = (float) (2.0 / 44100.0);
};

} // namespace mivex
