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

float ModulatedDelay::interpolate (const DelayBuffer& buffer, double readPosition) noexcept
{
    // Catmull-Rom between the 2nd and 3rd of four neighbours; the guard copies keep i + 3 in range.
    const int i = (int) readPosition;
    const double f = readPosition - (double) i;
    const double y0 = buffer.read (i), y1 = buffer.read (i + 1);
    const double y2 = buffer.read (i + 2), y3 = buffer.read (i + 3);

    const double c0 = y1;
    const double c1 = (y2 - y0) * 0.5;
    const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
    const double c3 = (y3 - y0) * 0.5 + 1.5 * (y1 - y2);
    return (float) (((c3 * f + c2) * f + c1) * f + c0);
}

void ModulatedDelay::processSample (float& left, float& right) noexcept
{
    const float a = amount.next();

    if (a > 0.0f)
    {
        sweepDepth.setTarget (a * 0.05f);
        sweepRate.setTarget (rateWander.nextRandomStep() + 0.2f);   // 0.2 to 1.2 Hz
    }

    if (sweepRate.isRamping())
    {
        const float hz = sweepRate.next();
        sweep.setFrequency (hz > 0.0f ? hz : 0.0001f);
    }

    const float s = sweep.next();
    const float d = sweepDepth.next();
    const float delay = s * d * (float) span + (float) minimumDelay;

    float* const channels[2] = { &left, &right };

    for (int ch = 0; ch < 2; ++ch)
    {
        auto& buffer = buffers[ch];

        double readPosition = (double) (buffer.getWriteIndex() - 1) - (double) delay;
        readPosition = std::fmod (readPosition, (double) bufferLength);
        if (readPosition < 0.0)
            readPosition += bufferLength;
        if (! (readPosition >= 0.0 && readPosition < bufferLength))
            readPosition = 0.0;   // no number, or a rounding onto the length

        const float delayed = interpolate (buffer, readPosition);
        buffer.write (*channels[ch]);

        if (a > 0.0f)
            *channels[ch] = delayed;
    }
}

} // namespace mivex
