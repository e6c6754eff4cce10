/*
 * Sizes, prepares and clears the stereo delay memory that processSample runs on.
 */
#include "engine/units/DelayLine.h"

namespace mivex
{

DelayLine::DelayLine()
{
    feedback.setCurrentAndTarget (0.0f);
    setSize (1);   // usable before the owner sizes it
}

void DelayLine::setSize (int numSamples)
{
    // A power of two lets indices wrap with & mask: 1000 samples give length 1024 and mask 1023.
    const int length = juce::nextPowerOfTwo (juce::jmax (1, numSamples));
    buffer.setSize (2, length);
    buffer.clear();
    mask = length - 1;
    writeIndex = mask;
}

void DelayLine::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    delay.setSampleRate (sampleRate);
    delay.reset (delayRampTime);
    feedback.setSampleRate (sampleRate);
    feedback.reset (0.01);
}

void DelayLine::reset() noexcept
{
    buffer.clear();
    // Otherwise feedback would bring the old output back into the cleared memory.
    lastOutputLeft = lastOutputRight = 0.0f;
}

} // namespace mivex
