// Host state: the binary container the host hands back, and the state XML inside it.
#include "FuzzSupport.h"

#include "core/vantle/XmlReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& processor = *session.processor;

    // The path of every format entry (VST2 chunks, CLAP state loads, the AAX stand-in).
    processor.loadHostState (data, (int) juce::jmin (size, (size_t) 0x7fffffff));

    // Random bytes seldom form the container: the bytes go to the state reader directly too,
    // and wrapped in a container.
    const auto xml = vantle::parseXmlDocument (data, size);
    processor.applyStateXml (xml.get(), false);

    juce::MemoryOutputStream container;
    container.writeInt (0x21324356);
    container.writeInt ((int) juce::jmin (size, (size_t) 0x7ffffff0));
    container.write (data, size);
    container.writeByte (0);
    processor.loadHostState (container.getData(), (int) juce::jmin (container.getDataSize(), (size_t) 0x7fffffff));

    for (auto* parameter : processor.getParameters())
    {
        const float v = parameter->getValue();
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            mivex::fuzz::fail ("a parameter left 0..1");
    }

    for (auto& pattern : processor.patternTable.steps)
        for (auto& lane : pattern)
            for (auto& step : lane)
                if ((int) step > 1)
                    mivex::fuzz::fail ("a step is neither on nor off");

    // The state must still render and save.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    session.checkNothingWrittenOutside();
    return 0;
}
