/*
 * Finds sample banks in two ways: by parsing a saved XML database, or by walking the sub-folders
 * of a samples folder. Both build a SampleBankList in which a bank and its name are appended
 * together, so one index serves both arrays. A saved list is accepted whole or not at all, and one
 * of its tests recounts the sub-folders on disk. A fresh scan stays unpadded so that it can be
 * written out as it is, while a list read back is padded before it is returned.
 */
#include "core/banks/SampleDatabase.h"

#include "core/vantle/XmlFiles.h"

namespace mivex
{
namespace SampleDatabase
{
const char* const fileName = "MIVEX.zdb";
const char* const libraryBankName = "Tavolin";

namespace
{
    const char* const bankTag = "BANK";
    const char* const settingsTag = "SETTINGS";
    const char* const bankCountKey = "BanksNum";
    const char* const emptyName = "empty";

    // Attribute names count from one: k = 0 gives "sample1" and k = 7 gives "sample8".
    juce::String sampleKey (int k) { return "sample" + juce::String (k + 1); }

    // Natural order puts "kick2" before "kick10". Names that differ only in case compare equal,
    // and the stable sort leaves those in the order the directory listing gave.
    void sortNaturally (juce::Array<juce::File>& files)
    {
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compareNatural (b.getFileName(), false) < 0;
        });
    }

    bool stopped (const ShouldStop& shouldStop) { return shouldStop != nullptr && shouldStop(); }

    // An empty optional means stopped and nothing else; a folder that does not exist gives an
    // empty array. scan relies on the difference to tell an aborted run from one that found
    // nothing.
    std::optional<juce::Array<juce::File>> listChildren (const juce::File& folder, int whatToLookFor, const ShouldStop& shouldStop)
    {
        juce::Array<juce::File> found;

        if (! folder.isDirectory())
            return found;

        // One entry at a time, so a stop request is seen at the next file.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToLookFor))
        {
            if (stopped (shouldStop))
                return std::nullopt;

            found.add (entry.getFile());
        }

        sortNaturally (found);
        return found;
    }

    /** A sample path from the database is used only when it names a file inside the samples folder. */
    bool liesInside (const juce::String& path, const juce::File& samplesFolder)
    {
        if (! juce::File::isAbsolutePath (path))
            return false;

        juce::StringArray parts;
        parts.addTokens (path, "/\\", {});

        // Whole path components are compared, so "a..b.wav" passes while "x/../y.wav" does not.
        // Both separators split the path on every platform.
        if (parts.contains ("..") || parts.contains ("."))
            return false;

        return juce::File (path).isAChildOf (samplesFolder);
    }
}

juce::String rootTag (const juce::String& productName)
{
    return productName + "_Samples_Database";
}

bool isSampleFileName (const juce::String& name)
{
    static const char* const extensions[] = { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".zvw" };

    // The length test refuses a name that is nothing but an extension, such as ".wav".
    for (auto* extension : extensions)
        if (name.endsWithIgnoreCase (extension) && name.length() > (int) std::strlen (extension))
            return true;

    return false;
}

juce::Array<juce::File> bankFolders (const juce::File& samplesFolder, const ShouldStop& shouldStop)
{
    return listChildren (samplesFolder, juce::File::findDirectories, shouldStop).value_or (juce::Array<juce::File>());
}

std::optional<SampleBankList> read (const juce::File& samplesFolder, const juce::String& productName)
{
    if (! samplesFolder.isDirectory())
        return std::nullopt;

    const auto file = samplesFolder.getChildFile (fileName);
    vantle::removeStaleTemporaries (file);

    const auto root = vantle::readXmlFile (file);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag (productName)))
        return std::nullopt;

    SampleBankList list;
    bool upToDate = false;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (bankTag))
        {
            SampleBank bank;

            for (int k = 0; k < SampleBank::maxSamples; ++k)
            {
                const auto path = child->getStringAttribute (sampleKey (k));

                // One path outside the folder rejects the entire database, not just that sample.
                // An empty path is a legitimate unused slot and passes.
                if (path.isNotEmpty() && ! liesInside (path, samplesFolder))
                    return std::nullopt;

                bank.samplePaths.add (path);
            }

            bank.name = child->getStringAttribute ("name");
            bank.id = vantle::readIntAttribute (*child, "id", 0);

            list.banks.add (bank);
            list.names.add (bank.name);

            if (bank.name == libraryBankName)
                list.libraryBankIndex = list.names.size() - 1;
        }
        else if (child->getTagName().equalsIgnoreCase (settingsTag))
        {
            list.bankFolderCount = vantle::readIntAttribute (*child, bankCountKey, 0);
            // Only the number of folders is compared: adding or removing one forces a rebuild,
            // whereas renaming one or changing the files inside keeps the stored list. Without a
            // settings element upToDate stays false and the list is refused.
            upToDate = list.bankFolderCount == bankFolders (samplesFolder).size();
        }
    }

    if (list.names.isEmpty() || list.banks.size() < 2 || ! upToDate)
        return std::nullopt;

    pad (list);
    return list;
}

std::optional<SampleBankList> scan (const juce::File& samplesFolder, const ShouldStop& shouldStop,
                                    const std::function<void (double)>& progress)
{
    const auto folders = listChildren (samplesFolder, juce::File::findDirectories, shouldStop);

    if (! folders)
        return std::nullopt;

    SampleBankList list;
    // Counts every sub-folder, also those that yield no bank, because read compares this value
    // with the same full listing. Five folders of which three hold samples store 5, not 3.
    list.bankFolderCount = folders->size();

    for (int i = 0; i < folders->size(); ++i)
    {
        // The fraction never reaches 1: four folders report 0, 0.25, 0.5 and 0.75.
        if (progress != nullptr)
            progress ((double) i / (double) folders->size());

        if (stopped (shouldStop))
            return std::nullopt;

        const auto& folder = folders->getReference (i);

        if (! folder.isDirectory())
            continue;

        const auto children = listChildren (folder, juce::File::findFiles, shouldStop);

        if (! children)
            return std::nullopt;

        juce::Array<juce::File> files;
        for (const auto& file : *children)
            if (isSampleFileName (file.getFileName()))
                files.add (file);

        if (files.isEmpty())
            continue;

        SampleBank bank;
        bank.name = folder.getFileName();
        // Numbered by banks kept, not by folder position: if the first folder has no samples, the
        // second one gets id 1.
        bank.id = list.names.size() + 1;

        // Takes the first eight in natural order; with ten eligible files the last two are left
        // out. Names starting with a dot use up no slot.
        for (const auto& file : files)
            if (bank.samplePaths.size() < SampleBank::maxSamples && ! file.getFileName().startsWithChar ('.'))
                bank.samplePaths.add (file.getFullPathName());

        while (bank.samplePaths.size() < SampleBank::maxSamples)
            bank.samplePaths.add ({});

        list.banks.add (bank);
        list.names.add (bank.name);

        if (bank.name == libraryBankName)
            list.libraryBankIndex = list.names.size() - 1;
    }

    if (list.names.isEmpty())
    {
        // Two names, so that Pulse Bank has two choices.
        list.noLibrariesFound = true;
        list.names.add ("none");
        list.names.add ("none");

        // Two names but a single bank entry. Once written, such a list fails read's minimum of two
        // banks, so the folders are scanned again next time.
        SampleBank none;
        none.name = "No libraries found";
        none.id = 1;
        list.banks.add (none);
    }

    list.realBankCount = list.names.size();
    return list;
}

std::unique_ptr<juce::XmlElement> toXml (const SampleBankList& list, const juce::String& productName)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag (productName));

    // Each entry is written as a bank, so fillers from a padded list would be read back as real
    // banks.
    for (const auto& bank : list.banks)
    {
        auto* element = root->createNewChildElement (bankTag);
        element->setAttribute ("name", bank.name);
        element->setAttribute ("id", bank.id);

        for (int k = 0; k < SampleBank::maxSamples; ++k)
            element->setAttribute (sampleKey (k), bank.samplePaths[k]);
    }

    root->createNewChildElement (settingsTag)->setAttribute (bankCountKey, list.bankFolderCount);
    return root;
}

bool write (const SampleBankList& list, const juce::File& samplesFolder, const juce::String& productName)
{
    // A custom folder that does not exist is never created.
    if (! samplesFolder.isDirectory())
        return false;

    return vantle::writeXmlAtomically (samplesFolder.getChildFile (fileName), *toXml (list, productName));
}

void pad (SampleBankList& list)
{
    // Taken before the loop grows names, and so to be called once per list: a second call would
    // count the fillers as real. With 3 banks, indices 3 to 199 become fillers with id 3; a list
    // of 200 or more gains none.
    list.realBankCount = list.names.size();

    for (int k = list.realBankCount; k < paddedBankCount; ++k)
    {
        list.names.add (emptyName);

        SampleBank filler;
        filler.name = emptyName;
        filler.id = list.realBankCount;
        list.banks.add (filler);
    }
}

} // namespace SampleDatabase

const SampleBank* SampleBankList::bankAt (int index) const noexcept
{
    // The pointer refers into this list's own array, so it is valid only while the list lives
    // unchanged. In a padded "No libraries found" list, names has 200 entries and banks 199, so
    // index 199 gives null.
    return juce::isPositiveAndBelow (index, banks.size()) ? &banks.getReference (index) : nullptr;
}

} // namespace mivex
