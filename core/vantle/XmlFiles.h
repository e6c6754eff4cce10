#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantle
{

/** The one text form of every XML file the plug-in writes: the XML declaration, lines wrapped
    at 60 characters and "\r\n" line ends (juce::XmlElement's default text format). */
juce::String xmlToText (const juce::XmlElement& element);

/** Replaces a file's content in one step: the text goes into a temporary sibling, which is
    flushed and then renamed over the file. A crash or a full disk leaves the old file whole.
    Creates missing parent folders. Returns false when any step fails. */
bool replaceFileAtomically (const juce::File& file, const juce::String& text);

/** xmlToText, written with replaceFileAtomically. */
bool writeXmlAtomically (const juce::File& file, const juce::XmlElement& element);

/** Parses an XML document held as text with the guarded reader (parseXmlDocument in
    XmlReader.h); null when it is refused. */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

/** Bytes as UTF-8 text, cut at the first zero byte; empty when they are not valid UTF-8 (JUCE's
    text functions step past the end of a malformed sequence). A UTF-8 byte-order mark is skipped. */
juce::String decodeUtf8 (const void* data, size_t size);

/** The XML of the framework's binary state container (magic, length, UTF-8 text), read like
    juce::AudioProcessor::getXmlFromBinary but with the guarded reader; null when it holds none
    or its length runs past the data (a cut-off state). */
std::unique_ptr<juce::XmlElement> parseXmlFromBinary (const void* data, int sizeInBytes);

/** Reads a regular file (bounded, never blocking on a FIFO) and parses it with the guarded
    reader; a missing, unreadable, oversized or refused file gives null. */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);

/** The whole number at the start of a text, read the way juce::String::getIntValue does (leading
    spaces, an optional minus, digits), but saturated instead of wrapping. No digits give 0. */
int parseLeadingInt (const juce::String& text) noexcept;

/** An integer attribute read with parseLeadingInt; fallback when the attribute is missing. */
int readIntAttribute (const juce::XmlElement& element, const juce::String& name, int fallback) noexcept;

} // namespace vantle
