#include "core/banks/SampleFile.h"

#include "core/vantle/platform/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace
{
    // JUCE's WAV and AIFF readers copy frames through a buffer of 5760 bytes and never advance
    // on a larger frame; their frame size is not visible on the reader, so it is checked here,
    // in every format chunk, before they see the bytes.
    constexpr int readerFrameBufferBytes = 5760;

    uint32_t le32 (const uint8_t* p) noexcept { return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24); }
    uint16_t le16 (const uint8_t* p) noexcept { return (uint16_t) (p[0] | (p[1] << 8)); }
    uint32_t be32 (const uint8_t* p) noexcept { return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3]; }
    uint16_t be16 (const uint8_t* p) noexcept { return (uint16_t) ((p[0] << 8) | p[1]); }

    // The chunks the readers need; JUCE's readers turn every other chunk they know (cue points,
    // loops, markers, categories, notes) into metadata, trusting the counts and lengths in the
    // file: a 100-byte file that claims a cue chunk of 2 GB has them allocate that much and spin
    // through millions of entries, and the category reader reads past its chunk. The loader uses
    // no metadata, so those chunks are renamed in our copy of the bytes and the readers skip them.
    bool isAudioChunk (const uint8_t* chunk, bool riff) noexcept
    {
        const char* const riffIds[] = { "fmt ", "data", "ds64", "fact" };
        const char* const formIds[] = { "COMM", "SSND", "FVER" };
        auto is = [chunk] (const char* id) { return std::memcmp (chunk, id, 4) == 0; };

        return riff ? std::any_of (std::begin (riffIds), std::end (riffIds), is)
                    : std::any_of (std::begin (formIds), std::end (formIds), is);
    }

    bool frameFits (uint32_t channels, uint32_t bits) noexcept
    {
        return channels >= 1 && (int) channels <= maximumChannels && bits >= 1 && (int) bits <= maximumBitsPerSample
            && (int) (channels * bits / 8) <= readerFrameBufferBytes;
    }

    /** Every chunk of a RIFF/RF64 or FORM file is walked: each format chunk must describe a frame
        the readers step through, and chunks other than the audio ones are renamed so that the
        readers skip them. Files of other kinds pass to their readers unchanged. */
    bool prepareChunks (juce::MemoryBlock& bytes) noexcept
    {
        auto* data = static_cast<uint8_t*> (bytes.getData());
        const size_t size = bytes.getSize();

        if (size < 12)
            return true;

        const bool riff = std::memcmp (data, "RIFF", 4) == 0 || std::memcmp (data, "RF64", 4) == 0;
        const bool form = std::memcmp (data, "FORM", 4) == 0;

        if (! riff && ! form)
            return true;

        for (size_t at = 12; at + 8 <= size;)
        {
            const auto* chunk = data + at;
            const uint64_t length = riff ? le32 (chunk + 4) : be32 (chunk + 4);
            const auto* body = chunk + 8;
            const size_t available = size - at - 8;

            if (! isAudioChunk (chunk, riff))
                std::memcpy (data + at, "mvx-", 4);

            if (riff && std::memcmp (chunk, "fmt ", 4) == 0)
            {
                if (available < 16 || ! frameFits (le16 (body + 2), le16 (body + 14)))
                    return false;
            }
            else if (form && std::memcmp (chunk, "COMM", 4) == 0)
            {
                if (available < 8 || ! frameFits (be16 (body), be16 (body + 6)))
                    return false;
            }

            // Chunks are padded to an even length; a length past the end ends the walk.
            const uint64_t next = (uint64_t) at + 8 + length + (length & 1);
            if (next <= at || next > size)
                break;
            at = (size_t) next;
        }

        return true;
    }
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
    if (format == nullptr || ! prepareChunks (bytes))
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
