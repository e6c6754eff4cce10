#include "core/banks/SampleFile.h"

#include "core/vantle/platform/RegularFile.h"

#include <cmath>

namespace mivex::SampleFile
{
namespace
{
    struct OwnedBlock
    {
        juce::MemoryBlock block;
    };

    /** A memory stream that owns its bytes, so the reader can keep it without a copy. */
    class BlockInputStream : private OwnedBlock, public juce::MemoryInputStream
    {
    public:
        explicit BlockInputStream (juce::MemoryBlock&& bytes)
            : OwnedBlock { std::move (bytes) },
              juce::MemoryInputStream (block.getData(), block.getSize(), false)
        {
        }
    };
}

bool isUsable (const juce::AudioFormatReader& reader) noexcept
{
    const auto bits = (int) reader.bitsPerSample;
    const auto rate = reader.sampleRate;

    return reader.numChannels >= 1 && (int) reader.numChannels <= maximumChannels
        && bits >= 1 && bits <= maximumBitsPerSample
        && std::isfinite (rate) && rate >= minimumSampleRate && rate <= maximumSampleRate
        && reader.lengthInSamples > 0;
}

std::unique_ptr<juce::AudioFormatReader> createReader (juce::MemoryBlock bytes, const juce::String& extension,
                                                       juce::AudioFormatManager& formats)
{
    if (bytes.getSize() == 0)
        return nullptr;

    // The extension picks the format, as it does for files: ".zvw" and the like have none.
    auto* format = formats.findFormatForFileExtension (extension);
    if (format == nullptr)
        return nullptr;

    // The reader owns the stream; a format that refuses it deletes it.
    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new BlockInputStream (std::move (bytes)), true));

    if (reader == nullptr || ! isUsable (*reader))
        return nullptr;

    return reader;
}

std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file, juce::AudioFormatManager& formats,
                                               const std::function<bool()>& shouldStop)
{
    if (formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return nullptr;

    juce::MemoryBlock bytes;
    if (! vantle::platform::readRegularFile (file, maximumBytesRead, vantle::platform::BoundedRead::prefix, bytes, shouldStop))
        return nullptr;

    return createReader (std::move (bytes), file.getFileExtension(), formats);
}

} // namespace mivex::SampleFile
