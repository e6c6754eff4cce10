#include "core/MivexProcessor.h"

namespace mivex
{

void MivexProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        buffer.clear();

    if (parametersChanged.exchange (false))
        applyParameters();

    const int numOutputs = getTotalNumOutputChannels();

    if (numOutputs == 2)
    {
        renderBlock (buffer, numSamples);
    }
    else if (numOutputs == 1)
    {
        // The render buffer holds the prepared block size: longer host blocks go in chunks.
        for (int start = 0; start < numSamples;)
        {
            const int chunk = juce::jmin (numSamples - start, renderBuffer.getNumSamples());
            if (chunk <= 0)
                break;

            if (! renderBuffer.hasBeenCleared())
                renderBuffer.clear();

            renderBlock (renderBuffer, chunk);
            buffer.copyFrom (0, start, renderBuffer, 0, 0, chunk);
            start += chunk;
        }
    }

    midi.clear();
}

} // namespace mivex
