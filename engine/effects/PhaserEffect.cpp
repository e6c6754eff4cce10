#include "engine/effects/PhaserEffect.h"

#include "engine/effects/EffectMix.h"
#include "engine/units/HyperbolicTangent.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

PhaserEffect::PhaserEffect()
{
    feedback.setCurrentAndTarget (0.0f);
    scale.setCurrentAndTarget (coefficientScale);

    sweep.setRate (0.07f);

    feedbackLowPass.mode = StateVariableFilterUnit::lowPass;
    feedbackLowPass.setCutoff (feedbackLowPassHz);
}

void PhaserEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    inverseHalfRate = (float) (2.0 / newSampleRate);
    sweep.prepare (sampleRate);

    feedback.setSampleRate (sampleRate);
    feedback.reset (0.01);
    scale.setSampleRate (sampleRate);
    scale.reset (0.01);

    feedbackLowPass.prepare (sampleRate);
    reset();
}

void PhaserEffect::reset() noexcept
{
    lastFeedbackLeft = lastFeedbackRight = 0.0f;

    for (auto& channel : stages)
        for (auto& stage : channel)
            stage.state = 0.0f;
}

void PhaserEffect::setFeedback (float normalisedFeedback) noexcept
{
    feedback.setTarget (1.98f * normalisedFeedback - 0.99f);
}

float PhaserEffect::sweepCoefficient (float s, double rate) noexcept
{
    const float w = std::min ((s * 7920.0f + 80.0f) / (float) (rate / 2.0), 0.99f);
    return (1.0f - w) / (1.0f + w);
}

float PhaserEffect::runStages (AllPassStage (&chain)[numStages], float x, float a) noexcept
{
    // Each stage is (z^-1 - a) / (1 - a z^-1).
    for (auto& stage : chain)
    {
        stage.coefficient = a;
        const float y = stage.state - a * x;
        stage.state = x + a * y;
        x = y;
    }

    return x;
}

void PhaserEffect::processSample (float& left, float& right) noexcept
{
    const float s = sweep.nextSine();
    // The sweep as a fraction of the Nyquist frequency, by a product with the rate's inverse.
    const float w = std::min ((s * 7920.0f + 80.0f) * inverseHalfRate, 0.99f);
    const float a = (1.0f - w) / (1.0f + w) * scale.next();

    const float fb = feedback.next();
    left = runStages (stages[0], left + fb * lastFeedbackLeft, a);
    right = runStages (stages[1], right + fb * lastFeedbackRight, a);

    lastFeedbackLeft = feedbackLowPass.processSample (HyperbolicTangent::tanh (left), 0);
    lastFeedbackRight = feedbackLowPass.processSample (HyperbolicTangent::tanh (right), 1);
}

void PhaserEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    processMixedWithEnable<CentreFullMixLaw> (left, right, numSamples, mix, enable,
                                              [this] (float& l, float& r) { processSample (l, r); });
}

} // namespace mivex
