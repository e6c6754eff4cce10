#include "engine/effects/ModulatedDelay.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

ModulatedDelay::ModulatedDelay()
{
    amount.setTarget (1.0f);
}

int ModulatedDelay::spanFor (double rate) noexcept
{
    // Above about 198 kHz 2 ms would no longer fit the fixed memory.
    return std::min ((int) (rate * 0.002f), maximumSpan);
}

void ModulatedDelay::reset() noexcept
{
    for (auto& buffer : buffers)
        buffer.clear();
}

void ModulatedDelay::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    sweep.setup ((float) sampleRate, 2.0f);
    span = spanFor (sampleRate);

    sweepRate.setSampleRate (sampleRate);
    sweepRate.reset (0.01);
    sweepDepth.setSampleRate (sampleRate);
    sweepDepth.reset (0.05);
    sweepRate.setTarget (rateSetting);
    sweepDepth.setTarget (depthSetting);

    rateWander.prepare (sampleRate);
    amount.setSampleRate (sampleRate);
    amount.reset (0.01);
}

void ModulatedDelay::setRate (float hz) noexcept
{
    rateSetting = hz;
    sweepRate.setTarget (hz);
}

void ModulatedDelay::setDepth (float depth) noexcept
{
    depthSetting = depth;
    sweepDepth.setTarget (depth);
}

void ModulatedDelay::setAmount (float newAmount) noexcept
{
    amount.setTarget (newAmount);
}

void ModulatedDelay::process (float* left, float* right, int numSamples) noexcept
{
    // The sweep of a stretch goes into local arrays first, so the signal's stores cannot alias
    // the smoothers' floats; then every sample reads its two memories and writes its input.
    constexpr int chunk = 64;
    float delays[chunk], wander[chunk];
    int readIndex[chunk];
    double fraction[chunk];
    bool wet[chunk];

    auto& bufferLeft = buffers[0];
    auto& bufferRight = buffers[1];
    const float inverseRateSteps = sweepRate.inverseSteps();

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int count = std::min (chunk, numSamples - start);

        // The wander LFO only moves while the amount is above 0; a stretch where it is not
        // throughout (switching it off or on) takes it sample by sample.
        const bool wetThroughout = amount.current > 0.0f && amount.target > 0.0f;
        if (wetThroughout)
            rateWander.nextRandomSteps (wander, count);

        auto amountNow = amount;
        auto rate = sweepRate;
        auto depth = sweepDepth;
        auto oscillator = sweep;

        for (int k = 0; k < count; ++k)
        {
            const float a = amountNow.next();
            wet[k] = a > 0.0f;

            if (a > 0.0f)
            {
                depth.setTarget (a * 0.05f);

                // 0.2 to 1.2 Hz, a new target on every sample
                const float w = wetThroughout ? wander[k] : rateWander.nextRandomStep();
                const float hz = rate.followTarget (w + 0.2f, inverseRateSteps);
                oscillator.setFrequency (hz > 0.0f ? hz : 0.0001f);
            }
            else if (rate.isRamping())
            {
                const float hz = rate.next();
                oscillator.setFrequency (hz > 0.0f ? hz : 0.0001f);
            }

            const float s = oscillator.next();
            const float d = depth.next();
            delays[k] = s * d * (float) span + (float) minimumDelay;
        }

        amount = amountNow;
        sweepRate = rate;
        sweepDepth = depth;
        sweep = oscillator;

        int writeIndex = bufferLeft.getWriteIndex();

        for (int k = 0; k < count; ++k)
        {
            // Both memories are written together, so one read position serves both. The delay
            // lies between 3 and the length, so one addition of the length wraps it (exactly, as
            // a division would); anything else is brought in by division.
            double readPosition = (double) (writeIndex - 1) - (double) delays[k];
            writeIndex = writeIndex + 1 >= bufferLength ? 0 : writeIndex + 1;
            if (readPosition < 0.0)
                readPosition += bufferLength;
            if (! (readPosition >= 0.0 && readPosition < bufferLength))
            {
                readPosition = std::fmod (readPosition, (double) bufferLength);
                if (readPosition < 0.0)
                    readPosition += bufferLength;
                if (! (readPosition >= 0.0 && readPosition < bufferLength))
                    readPosition = 0.0;   // no number, or a rounding onto the length
            }

            const int i = (int) readPosition;
            readIndex[k] = i;
            fraction[k] = readPosition - (double) i;
        }

        for (int k = 0; k < count; ++k)
        {
            const float delayedLeft = interpolate (bufferLeft, readIndex[k], fraction[k]);
            const float delayedRight = interpolate (bufferRight, readIndex[k], fraction[k]);
            const int n = start + k;
            bufferLeft.write (left[n]);
            bufferRight.write (right[n]);

            if (wet[k])
            {
                left[n] = delayedLeft;
                right[n] = delayedRight;
            }
        }
    }
}

} // namespace mivex
