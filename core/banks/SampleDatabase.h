#pragma once

#include "core/banks/SampleBank.h"

#include <functional>
#include <memory>
#include <optional>

namespace mivex
{

/** A complete list of sample banks, as the database holds it or a scan finds it. Built whole on
    one thread and then handed over, never changed while another thread reads it. */
struct SampleBankList
{
    juce::Array<SampleBank> banks;        // the real banks, then fillers ("No libraries found": one entry fewer than names)
    juce::StringArray names;              // the Pulse Bank choices, at least 200 once padded
    int realBankCount = 0;                // names before the fillers
    int libraryBankIndex = -1;            // the last bank named "Tavolin", or -1
    bool noLibrariesFound = false;
    int bankFolderCount = 0;              // sub-folders of the samples folder when scanned ("BanksNum")

    /** The bank at an index, or null when the list holds no entry there. */
    const SampleBank* bankAt (int index) const noexcept;
};

/** The sample bank database "MIVEX.zdb" in the samples folder and the scan of the bank folders. */
namespace SampleDatabase
{
    constexpr int paddedBankCount = 200;
    extern const char* const fileName;
    extern const char* const libraryBankName;

    /** The product name followed by "_Samples_Database". */
    juce::String rootTag (const juce::String& productName);

    /** True for the audio files a bank may hold (WAV, AIFF, FLAC, Ogg Vorbis, ZVW), whatever the
        case of the extension. */
    bool isSampleFileName (const juce::String& fileName);

    /** Returns true when the work should stop (the rescan thread was asked to exit). */
    using ShouldStop = std::function<bool()>;

    /** Every sub-folder of the samples folder, hidden ones included, in natural name order ignoring
        case. The writer's "BanksNum" and the reader's check both count this list. Empty when stopped. */
    juce::Array<juce::File> bankFolders (const juce::File& samplesFolder, const ShouldStop& shouldStop = {});

    /** Reads the database. Nothing when it must be rebuilt: missing, unparsable, another root, no
        bank or a single entry, no up-to-date settings element, or a sample path outside the samples
        folder it was listed from. The list comes back padded. */
    std::optional<SampleBankList> read (const juce::File& samplesFolder, const juce::String& productName);

    /** Scans the bank folders; the list comes back unpadded. Nothing when stopped before the end.
        progress receives i / n before folder i. */
    std::optional<SampleBankList> scan (const juce::File& samplesFolder, const ShouldStop& shouldStop = {},
                                        const std::function<void (double)>& progress = {});

    /** The database document of an unpadded list. */
    std::unique_ptr<juce::XmlElement> toXml (const SampleBankList& list, const juce::String& productName);

    /** Writes the database of an unpadded list into an existing samples folder, in one step. */
    bool write (const SampleBankList& list, const juce::File& samplesFolder, const juce::String& productName);

    /** Records the real bank count and fills the names (and entries) with "empty" up to 200. */
    void pad (SampleBankList& list);
}

} // namespace mivex
