// A bank's sample file: random WAV and AIFF bytes (the first byte picks the format), opened and
// read the way the bank loader reads them, with the reads bounded whatever the header claims.
#include "FuzzSupport.h"

#include "core/banks/SampleFile.h"
#include "engine/sequencer/PulseSampleSlots.h"

namespace
{
    juce::AudioFormatManager& formats()
    {
        static juce::AudioFormatManager manager;
        static const bool registered = (manager.registerBasicFormats(), true);
        juce::ignoreUnused (registered);
        return manager;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    const char* extensions[] = { ".wav", ".aif", ".aiff", ".flac", ".ogg" };
    const auto* extension = extensions[data[0] % 5];

    // Bytes named "RIFF"/"FORM" are what the readers parse; the seeds keep them.
    juce::MemoryBlock bytes (data + 1, size - 1);
    auto reader = mivex::SampleFile::createReader (std::move (bytes), extension, formats());
    if (reader == nullptr)
        return 0;

    if (! mivex::SampleFile::isUsable (*reader))
        mivex::fuzz::fail ("a reader outside the bounds was handed out");

    const int length = (int) juce::jmin ((juce::int64) mivex::PulseSampleSlots::slotLength * 4, reader->lengthInSamples);
    juce::AudioBuffer<float> channel (1, juce::jmax (1, length));
    reader->read (&channel, 0, length, 0, true, false);
    return 0;
}
