/*
 * Handles the bypass switch, the accepted channel layouts and the render buffer's size for the
 * processors built on it; setBypassed restarts the ramps, one of which applyBypassFade then runs
 * over a buffer.
 */
#include "core/vantle/VantleProcessor.h"

namespace vantle
{

VantleProcessor::VantleProcessor (const juce::String& product, const juce::String& maker)
    : productName (product),
      settings (product, maker)
{
    prepareGainRamps (bypassRamps, 44100.0, 10.0);
    random.setSeedRandomly();
}

VantleProcessor::~VantleProcessor() = default;

void VantleProcessor::setBypassed (bool b)
{
    bypassed = b;

    // A repeated call must not restart a ramp that is still running. lastBypassState starts false,
    // so a first call with false restarts nothing.
    if (b == lastBypassState)
        return;

    lastBypassState = b;

    if (b)
    {
        bypassRamps[2].restart();
        bypassRamps[1].restart();
    }
    else
    {
        bypassRamps[0].restart();
        bypassRamps[3].restart();
    }
}

void VantleProcessor::applyBypassFade (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    numSamples = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    bypassRamps[bypassed ? 2 : 0].process (buffer, numSamples);
}

const juce::String VantleProcessor::getName() const
{
    return productName;
}

bool VantleProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int ins = layouts.getMainInputChannels();
    const int outs = layouts.getMainOutputChannels();

    if (ins == 1)
        return outs == 1 || outs == 2;

    if (ins == 2)
        return outs == 2;

    return false;
}

void VantleProcessor::prepareBuffers (int newBlockSize)
{
    // These flags neither preserve nor clear the old samples, so whatever renders here must write
    // before it reads.
    renderBuffer.setSize (2, newBlockSize, false, false, true);
}

} // namespace vantle
