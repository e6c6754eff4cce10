#include "core/vantle/XmlFiles.h"

#include "core/vantle/XmlReader.h"
#include "core/vantle/platform/RegularFile.h"

#include <algorithm>
#include <limits>

namespace vantle
{
namespace
{
    // Far above any file of ours (a database of 250 banks is well under a megabyte).
    constexpr size_t maximumXmlFileBytes = 32 * 1024 * 1024;
}

juce::String xmlToText (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat());
}

bool replaceFileAtomically (const juce::File& file, const juce::String& text)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen())
            return false;

        if (! out.writeText (text, false, false, nullptr))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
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
