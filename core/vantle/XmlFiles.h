#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantle
{

/** The one text form of every XML file the plug-in writes: the XML declaration, lines wrapped
    at 60 characters and "\r\n" line ends (juce::XmlElement's default text format). */
juce::String xmlToText (const juce::XmlElement& element);

/** The file a path stands for once its symbolic links are followed (the path itself when it
    is no link). */
juce::File resolveLinks (const juce::File& file);

/** Replaces a file's content in one step: the text goes into a new hidden sibling, which is
    flushed to the disk and renamed over the file, and then the folder is flushed. A crash, a kill
    or a full disk leaves the old file whole. Nothing but that new file is opened for writing.

    A symbolic link is written through to its target and stays a link only when the target is a
    regular file that is empty or holds a document with the text's root element (a settings file
    kept in a synced folder). Any other link (to a device, a folder, another file, or nowhere) is
    replaced by the new file and its target is left alone. Content that would not change is not
    written at all. Creates missing parent folders and removes stale temporaries first
    (removeStaleTemporaries). Returns false when any step fails. */
bool replaceFileAtomically (const juce::File& file, const juce::String& text);

/** Removes what writes of files like this one left behind when they were cut off: the hidden
    temporaries replaceFileAtomically names (".MIVEX_temp1a2b3c4d.zvs" for MIVEX.zvs, any name
    with this file's extension) in its folder and, for a link, in its target's, once they have
    not changed for a minute (a write in progress in another instance keeps its file). */
void removeStaleTemporaries (const juce::File& file);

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
