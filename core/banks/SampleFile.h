#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace mivex::SampleFile
{

/** What a bank's sample file may be before it is read. The player uses the first channel of at
    most one slot's length; a file beyond these bounds would only cost time and memory (JUCE's
    WAV and AIFF readers never advance on frames of more than 5760 bytes). */
constexpr int maximumChannels = 64;
constexpr int maximumBitsPerSample = 64;
constexpr double minimumSampleRate = 1000.0, maximumSampleRate = 768000.0;

/** Bytes read from a file at most: 32 MB covers several seconds of 8 channels at 192 kHz, more
    than any slot can use. Longer files are read up to this point. */
constexpr size_t maximumBytesRead = 32u * 1024u * 1024u;

/** Frames read from a file at most, whatever its header claims (the slots need far fewer, also
    before a conversion from the highest rate). */
constexpr int maximumFramesRead = 1 << 21;

/** True when a reader's layout is one the loader reads: 1..maximumChannels channels, a sample
    size the readers step through, a finite rate in range and at least one frame. */
bool isUsable (const juce::AudioFormatReader& reader) noexcept;

/** A reader over bytes held in memory, for the format of the given file extension (".wav");
    null when no format has that extension, the bytes do not open, or the layout is not usable. */
std::unique_ptr<juce::AudioFormatReader> createReader (juce::MemoryBlock bytes, const juce::String& extension,
                                                       juce::AudioFormatManager& formats);

/** Opens a bank's sample file: only a regular file (a FIFO or device never blocks the loader),
    at most maximumBytesRead of it read into memory in chunks between which shouldStop is asked,
    then createReader. Null when any of it fails. */
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file, juce::AudioFormatManager& formats,
                                               const std::function<bool()>& shouldStop = {});

} // namespace mivex::SampleFile
