#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace vantle
{

/** Bounds that every XML document from outside is read within. Ours are tiny (a sample database
    of 250 banks is well under a megabyte and nests two deep); the bounds keep time and memory in
    proportion to the input whatever the bytes. */
struct XmlReadLimits
{
    size_t maximumBytes = 32 * 1024 * 1024;
    int maximumDepth = 200;
    int maximumElements = 250000;            // text pieces count as elements too
    int maximumAttributesPerElement = 1024;  // juce::XmlElement adds an attribute in linear time
};

/** The one reader for XML that comes from outside the program: host state, presets, the
    clipboard, settings, the MIDI-learn file, the sample database and the news cache.

    It runs on libexpat (made and fuzzed for hostile input; no recursion per nesting level) and
    builds the juce::XmlElement tree the rest of the code uses. A document type declaration is
    refused (none of ours has one, and its entities could pull in other files or expand without
    end), and so is anything outside the limits, a cut-off document, or bytes after the root.

    Encodings kept readable: UTF-8 with or without a byte-order mark, UTF-16 with a byte-order
    mark (either byte order), and bytes that are not valid UTF-8, which are read as Latin-1
    (settings written by older tools). Without a UTF-16 mark the text ends at its first zero byte.

    Text as juce::XmlDocument gives it: comments and processing instructions are dropped, a text
    piece of white space only is dropped unless it came from a CDATA section.

    Returns null when the bytes are refused; never throws; any thread. */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* data, size_t size, const XmlReadLimits& limits = {});

/** The same, for a text already in memory (read as its UTF-8 form). */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text, const XmlReadLimits& limits = {});

} // namespace vantle
