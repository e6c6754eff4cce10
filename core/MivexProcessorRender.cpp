#include "core/MivexProcessor.h"

namespace mivex
{

void MivexProcessor::renderBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const juce::ScopedNoDenormals noDenormals;

    buffer.setNotClear();
    params.takeSmootherTargets();

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    auto& volume = params.sequencerVolume->valueSmoother.smoother;

    for (int i = 0; i < numSamples; ++i)
    {
        const float v = volume.next();
        const float s = voice.renderSample() * v * v;
        left[i] += s;
        right[i] += s;
    }

    randomGain.process (left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
        modulatedDelay.processSample (left[i], right[i]);

    dcBlocker.process (left, right, numSamples);
}

} // namespace mivex
