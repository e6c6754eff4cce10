#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace mivex::test
{

ProcessorHarness::ProcessorHarness (double sampleRate, int blockSize, int numOutputs)
    : processor (std::make_unique<MivexProcessor>())
{
    if (numOutputs != 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
        processor->setBusesLayout (layout);
    }

    processor->setPlayHead (&playHead);

    // Tests render faster than real time, as a host's offline bounce does: the reverb waits for
    // its response and for every tail result instead of dropping what is late.
    processor->setNonRealtime (true);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float>& ProcessorHarness::renderBlock (int numSamples, juce::MidiBuffer midi)
{
    buffer.setSize (juce::jmax (1, processor->getTotalNumOutputChannels()), numSamples, false, false, true);
    buffer.clear();
    processor->processBlock (buffer, midi);
    lastMidiOut = midi;
    return buffer;
}

juce::RangedAudioParameter* ProcessorHarness::parameter (const juce::String& id) const
{
    for (auto* p : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;

    return nullptr;
}

void ProcessorHarness::setParameter (const juce::String& id, float normalisedValue)
{
    auto* p = parameter (id);
    ASSERT_NE (p, nullptr) << "no parameter " << id;
    p->setValueNotifyingHost (normalisedValue);
}

} // namespace mivex::test
