#include "engine/effects/SpringEffect.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

SpringEffect::SpringEffect()
{
    preDelay.setSize (preDelayLength);
    preDelay.clamp = false;
    preDelay.feedback.setCurrentAndTarget (0.0f);
    preDelay.delayRampTime = 0.1;

    toneLowPass.mode = StateVariableFilterUnit::lowPass;
    toneHighPass.mode = StateVariableFilterUnit::highPass;

    prepareConvolution();
}

void SpringEffect::prepareConvolution()
{
    engine.loadBuiltInImpulse (sampleRate, blockSize, -1.0f);
    engine.setWetGainTarget (wetGain);
}

void SpringEffect::prepare (double newSampleRate, int newBlockSize)
{
    if (newSampleRate != sampleRate || (double) newBlockSize != blockSize)
    {
        sampleRate = newSampleRate;
        blockSize = (double) newBlockSize;
        prepareConvolution();
    }

    preDelay.prepare (newSampleRate);
    toneLowPass.prepare (newSampleRate);
    toneHighPass.prepare (newSampleRate);
    workBuffer.setSize (2, newBlockSize, false, false, true);
}

void SpringEffect::reset() noexcept
{
    toneLowPass.reset (true);
    toneHighPass.reset (true);
}

void SpringEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    const int chunk = std::min ((int) blockSize, workBuffer.getNumSamples());

    if (chunk <= 0)
        return;   // not prepared yet

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (left + start, right + start, std::min (chunk, numSamples - start), mix, enable);
}

void SpringEffect::processChunk (float* left, float* right, int n, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    // Settled off: nothing runs, so the pre-delay, the reverb and the filters stand still.
    if (! enable.isRamping() && enable.target <= 0.0f)
        return;

    float* const wetLeft = workBuffer.getWritePointer (0);
    float* const wetRight = workBuffer.getWritePointer (1);
    std::copy (left, left + n, wetLeft);
    std::copy (right, right + n, wetRight);

    preDelay.process (wetLeft, wetRight, n);
    engine.processBlock (workBuffer, n);
    toneLowPass.processBlock (wetLeft, wetRight, n);
    toneHighPass.processBlock (wetLeft, wetRight, n);

    const bool fading = enable.isRamping();

    for (int i = 0; i < n; ++i)
    {
        const float m = mix.next();
        const float g = m * m;
        const float dryLeft = left[i], dryRight = right[i];
        float outLeft = g * wetLeft[i] + (1.0f - g) * dryLeft;
        float outRight = g * wetRight[i] + (1.0f - g) * dryRight;

        if (fading)
        {
            const float e = enable.next();
            outLeft = e * outLeft + (1.0f - e) * dryLeft;
            outRight = e * outRight + (1.0f - e) * dryRight;
        }

        left[i] = outLeft;
        right[i] = outRight;
    }
}

} // namespace mivex
