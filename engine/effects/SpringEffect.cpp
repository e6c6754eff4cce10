/*
 * Turns a stereo block into reverb in place: a wet copy passes through the pre-delay, the
 * convolution and the two tone filters, then is blended back over the untouched input. The
 * convolution is loaded in the background, so processing checks on each chunk whether it is ready
 * and leaves the signal dry until then. Preparation sets the rate and block size that the loading,
 * the chunk length and the fades all depend on, and must come before processing, which does
 * nothing while the work buffer is empty.
 */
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

    readyFade.setSampleRate (sampleRate);
    readyFade.reset (0.01);
    // Loads for the member defaults, 44100 Hz and 512 samples, so a first prepare with those same
    // values starts no second load.
    prepareConvolution();
}

int SpringEffect::preDelayLengthFor (double rate) noexcept
{
    int length = 1;

    // At 44100 Hz the loop needs 22050 + 2 = 22052 samples and stops at 32768; at 192000 Hz it
    // needs 96002 and stops at 131072.
    while (length < (int) std::ceil (0.5 * rate) + 2)
        length *= 2;

    return length;
}

void SpringEffect::prepareConvolution()
{
    engine.loadBuiltInImpulseInBackground (sampleRate, blockSize, -1.0f);
    engine.setWetGainTarget (wetGain);

    // Falls to 0 only when a block is heard dry while the convolution is being prepared.
    readyFade.setCurrentAndTarget (1.0f);
}

void SpringEffect::prepare (double newSampleRate, int newBlockSize)
{
    // The partitioning does not follow the host's block size (up to 512 samples): a new block
    // size only resizes, unless it needs longer tail blocks.
    if (newSampleRate != sampleRate
        || ConvolverEngine::tailBlockSizeFor (newBlockSize) != ConvolverEngine::tailBlockSizeFor (blockSize))
    {
        // Both members are stored first because prepareConvolution reads them.
        sampleRate = newSampleRate;
        blockSize = (double) newBlockSize;
        prepareConvolution();
    }
    else if ((double) newBlockSize != blockSize)
    {
        blockSize = (double) newBlockSize;
        engine.setHostBlockSize (blockSize);
    }

    if (const int length = preDelayLengthFor (newSampleRate); length != preDelay.getSize())
    {
        preDelay.setSize (length);
        // The setter limits the target to the size less 2, so after a shrink to 32768 samples a
        // longer target comes down to 32766.
        setPreDelaySamples (preDelay.delay.target);   // within the new memory
    }

    readyFade.setSampleRate (newSampleRate);
    readyFade.reset (0.01);
    preDelay.prepare (newSampleRate);
    toneLowPass.prepare (newSampleRate);
    toneHighPass.prepare (newSampleRate);
    // Neither keeps nor clears old contents, which is enough because each chunk overwrites the
    // samples it uses.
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

    // A chunk of zero would also keep the loop below from ever advancing.
    if (chunk <= 0)
        return;   // not prepared yet

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (left + start, right + start, std::min (chunk, numSamples - start), mix, enable);
}

void SpringEffect::applyTone (float* wetLeft, float* wetRight, int n) noexcept
{
    if (toneLowPass.isSmoothing() || toneHighPass.isSmoothing())
    {
        toneLowPass.processBlock (wetLeft, wetRight, n);
        toneHighPass.processBlock (wetLeft, wetRight, n);
        return;
    }

    // Settled (nearly always): both filters in one pass, their coefficients and states in locals.
    using Filter = StateVariableFilterUnit;
    auto low = toneLowPass.settledStep();
    auto high = toneHighPass.settledStep();

    for (int i = 0; i < n; ++i)
    {
        wetLeft[i] = high.tick<Filter::highPass> (low.tick<Filter::lowPass> (wetLeft[i], 0), 0);
        wetRight[i] = high.tick<Filter::highPass> (low.tick<Filter::lowPass> (wetRight[i], 1), 1);
    }

    // The steps advanced their own states, so without handing them back the next block would
    // resume from stale ones.
    toneLowPass.takeStates (low);
    toneHighPass.takeStates (high);
}

void SpringEffect::processChunk (float* left, float* right, int n, LinearSmoother& mix, LinearSmoother& enable) noexcept
{
    // Settled off: nothing runs, so the pre-delay, the reverb and the filters stand still.
    if (! enable.isRamping() && enable.target <= 0.0f)
        return;

    // Dry while the convolution is being prepared, then faded in; an offline render waits.
    if (! engine.isReady() && ! (nonRealtime && engine.waitUntilReady (10000)))
    {
        readyFade.setCurrentAndTarget (0.0f);
        return;
    }

    readyFade.setTarget (1.0f);

    float* const wetLeft = workBuffer.getWritePointer (0);
    float* const wetRight = workBuffer.getWritePointer (1);
    std::copy (left, left + n, wetLeft);
    std::copy (right, right + n, wetRight);

    preDelay.process (wetLeft, wetRight, n);
    engine.processBlock (workBuffer, n);
    applyTone (wetLeft, wetRight, n);

    // Read once for the whole chunk: if a fade-out reaches 0 partway, the remaining samples must
    // still be weighted by enable, or the full effect would return until the chunk ends.
    const bool fading = enable.isRamping();

    for (int i = 0; i < n; ++i)
    {
        const float m = mix.next();
        // A Mix of 0.5 gives 0.25 wet and 0.75 dry.
        const float g = m * m;
        const float dryLeft = left[i], dryRight = right[i];
        float outLeft = g * wetLeft[i] + (1.0f - g) * dryLeft;
        float outRight = g * wetRight[i] + (1.0f - g) * dryRight;

        if (readyFade.isRamping())
        {
            const float r = readyFade.next();
            outLeft = r * outLeft + (1.0f - r) * dryLeft;
            outRight = r * outRight + (1.0f - r) * dryRight;
        }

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
