#include "core/vantle/XmlFiles.h"

#include <algorithm>
#include <limits>

namespace vantle
{
namespace
{
    // Far above any file of ours (a database of 250 banks is well under a megabyte).
    constexpr juce::int64 maximumXmlFileBytes = 32 * 1024 * 1024;

    // Our documents nest three deep; the reader recurses once per level, so a hostile text
    // nested a hundred thousand deep would overflow the stack.
    constexpr int maximumNesting = 200;

    bool nestsTooDeep (const juce::String& text) noexcept
    {
        int depth = 0;
        bool inTag = false, openingTag = false;
        juce::juce_wchar quote = 0, previous = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (inTag)
            {
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    inTag = false;

                    if (openingTag && previous == '/')
                        --depth;
                }
            }
            else if (c == '<')
            {
                const auto next = *(p + 1);
                inTag = true;
                openingTag = next != '/' && next != '?' && next != '!';

                if (next == '/')
                    --depth;
                else if (openingTag && ++depth > maximumNesting)
                    return true;
            }

            previous = c;
        }

        return false;
    }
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

    if (length <= 0)
        return nullptr;

    return parseXmlText (decodeUtf8 (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, length)));
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    // A String made from malformed bytes elsewhere must not reach the reader either.
    const auto* raw = text.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString (raw, (int) text.getNumBytesAsUTF8()))
        return nullptr;

    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    if (nestsTooDeep (text))
        return nullptr;

    // The reader takes a document cut off inside its last tag without complaint.
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    // Parsed from text, without an input source, so no other file can ever be opened.
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();

    // A cut-off document still yields an element; it counts as not parsed all the same.
    if (document.getLastParseError().isNotEmpty())
        return nullptr;

    return element;
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maximumXmlFileBytes)
        return nullptr;

    juce::MemoryBlock content;
    if (! file.loadFileAsData (content))
        return nullptr;

    return parseXmlText (decodeUtf8 (content.getData(), content.getSize()));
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
