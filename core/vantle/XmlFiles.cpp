#include "core/vantle/XmlFiles.h"

#include "core/vantle/XmlReader.h"
#include "core/vantle/platform/DurableFile.h"
#include "core/vantle/platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vantle
{
namespace
{
    // Far above any file of ours (a database of 250 banks is well under a megabyte).
    constexpr size_t maximumXmlFileBytes = 32 * 1024 * 1024;

    // A temporary is named as juce::TemporaryFile names hidden ones, which earlier versions
    // used: ".MIVEX_temp1a2b3c4d.zvs" for MIVEX.zvs.
    constexpr const char* temporaryMark = "_temp";

    // A temporary older than this belongs to a write that was cut off: a write of ours takes
    // milliseconds, and one in progress in another instance must not lose its file.
    constexpr int staleTemporarySeconds = 60;

    juce::File temporarySibling (const juce::File& file)
    {
        const auto stem = "." + file.getFileNameWithoutExtension() + temporaryMark;

        // A generator of this call's own: the system's is not safe to share between threads,
        // and the settings, the database and the news cache are written from several.
        juce::Random random;

        for (;;)
        {
            const auto candidate = file.getSiblingFile (stem + juce::String::toHexString (random.nextInt()) + file.getFileExtension());
            if (platform::pathKind (candidate) == platform::PathKind::missing)
                return candidate;
        }
    }

    /** "." + any name + "_temp" + hexadecimal digits + the extension. */
    bool isTemporaryName (const juce::String& name, const juce::String& extension)
    {
        if (extension.isEmpty() || ! name.startsWithChar ('.') || ! name.endsWithIgnoreCase (extension))
            return false;

        const auto body = name.dropLastCharacters (extension.length());
        const auto mark = body.lastIndexOf (temporaryMark);
        const auto digits = body.substring (mark + (int) std::strlen (temporaryMark));

        return mark > 1 && digits.isNotEmpty() && digits.length() <= 16 && digits.containsOnly ("0123456789abcdefABCDEF");
    }

    bool holdsExactly (const juce::File& file, const char* bytes, size_t size)
    {
        juce::MemoryBlock current;
        return platform::readRegularFile (file, size, platform::BoundedRead::whole, current)
               && current.getSize() == size && (size == 0 || std::memcmp (current.getData(), bytes, size) == 0);
    }

    /** Whether a file may take the text: a regular file that is empty or holds a document with
        the text's root element, so a link to it was made by the user for this very file. */
    bool readsAsTheSameKind (const juce::File& file, const juce::String& text)
    {
        juce::MemoryBlock content;

        if (! platform::isRegularFile (file)
            || ! platform::readRegularFile (file, maximumXmlFileBytes, platform::BoundedRead::whole, content))
            return false;

        if (content.isEmpty())
            return true;

        const auto existing = parseXmlDocument (content.getData(), content.getSize());
        const auto written = parseXmlDocument (text);
        return existing != nullptr && written != nullptr && existing->getTagName() == written->getTagName();
    }

    /** The path the new content is renamed over: the file itself, or the target of a link to
        a file of this kind (a settings file kept in a synced folder), which keeps the link. */
    juce::File destinationOf (const juce::File& file, const juce::String& text)
    {
        if (platform::pathKind (file) != platform::PathKind::symbolicLink)
            return file;

        const auto target = resolveLinks (file);
        return readsAsTheSameKind (target, text) ? target : file;
    }
}

juce::String xmlToText (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat());
}

juce::File resolveLinks (const juce::File& file)
{
    // A chain of links ends at the file they stand for; a loop ends after a fixed number of hops.
    auto target = file;
    for (int hop = 0; hop < 40 && target.isSymbolicLink(); ++hop)
    {
        const auto next = target.getLinkedTarget();
        if (next == target)
            break;
        target = next;
    }

    return target;
}

bool replaceFileAtomically (const juce::File& file, const juce::String& text)
{
    if (file == juce::File())
        return false;

    const auto destination = destinationOf (file, text);
    const auto kind = platform::pathKind (destination);

    if (kind == platform::PathKind::directory)
        return false;

    // Unchanged content is not written again: no new modification time, no sync, no wear.
    const auto bytes = (size_t) text.getNumBytesAsUTF8();
    if (kind == platform::PathKind::regularFile && holdsExactly (destination, text.toRawUTF8(), bytes))
        return true;

    const auto folder = destination.getParentDirectory();
    if (! folder.createDirectory())
        return false;

    removeStaleTemporaries (destination);

    // Flushed before the rename and the folder after it: after a crash or a power cut the path
    // holds the old content or the new, whole.
    const auto temporary = temporarySibling (destination);
    if (! platform::createFileDurably (temporary, text.toRawUTF8(), bytes))
        return false;

    if (! platform::renameOver (temporary, destination))
    {
        temporary.deleteFile();
        return false;
    }

    platform::syncFolder (folder);
    return true;
}

void removeStaleTemporaries (const juce::File& file)
{
    if (file == juce::File())
        return;

    // A link's new content is written beside its target, so a cut-off write left its temporary there.
    auto folders = juce::Array<juce::File> { file.getParentDirectory() };
    if (platform::pathKind (file) == platform::PathKind::symbolicLink)
        folders.addIfNotAlreadyThere (resolveLinks (file).getParentDirectory());

    const auto extension = file.getFileExtension();
    const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (staleTemporarySeconds);

    for (const auto& folder : folders)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*" + juce::String (temporaryMark) + "*" + extension,
                                                                juce::File::findFiles))
        {
            const auto& candidate = entry.getFile();

            if (isTemporaryName (candidate.getFileName(), extension)
                && platform::pathKind (candidate) == platform::PathKind::regularFile
                && candidate.getLastModificationTime() < staleBefore)
                candidate.deleteFile();
        }
    }
}

bool writeXmlAtomically (const juce::File& file, const juce::XmlElement& element)
{
    return replaceFileAtomically (file, xmlToText (element));
}

juce::String decodeUtf8 (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    auto* bytes = static_cast<const char*> (data);
    size = (size_t) (std::find (bytes, bytes + size, '\0') - bytes);

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }

    if (size == 0 || size > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
        return {};

    return juce::String::fromUTF8 (bytes, (int) size);
}

std::unique_ptr<juce::XmlElement> parseXmlFromBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;   // the framework's container

    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicXmlNumber)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    // A length past the data is a cut-off state: refused, not read as far as it goes.
    if (length <= 0 || length > sizeInBytes - 8)
        return nullptr;

    return parseXmlDocument (bytes + 8, (size_t) length);
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    return parseXmlDocument (text);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    juce::MemoryBlock content;

    if (! platform::readRegularFile (file, maximumXmlFileBytes, platform::BoundedRead::whole, content))
        return nullptr;

    return parseXmlDocument (content.getData(), content.getSize());
}

int parseLeadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    // Accumulates towards the sign's limit so that a long run of digits saturates.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    for (;;)
    {
        const auto c = p.getAndAdvance();

        if (c < '0' || c > '9')
            break;

        value = juce::jmin (limit, value * 10 + (juce::int64) (c - '0'));
    }

    if (negative)
        return (int) -value;

    return (int) juce::jmin (value, (juce::int64) std::numeric_limits<int>::max());
}

int readIntAttribute (const juce::XmlElement& element, const juce::String& name, int fallback) noexcept
{
    if (! element.hasAttribute (name))
        return fallback;

    return parseLeadingInt (element.getStringAttribute (name));
}

} // namespace vantle
