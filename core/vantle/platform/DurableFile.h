#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantle::platform
{

/** What a path names itself, its last link not followed. */
enum class PathKind
{
    missing,
    regularFile,
    directory,
    symbolicLink,
    other       // a device, FIFO or socket
};

PathKind pathKind (const juce::File& path);

/** Creates a new regular file holding the bytes and flushes it to the disk. An existing path
    (a link included) is never opened: the call then fails. Nothing is left behind on failure. */
bool createFileDurably (const juce::File& file, const void* data, size_t size);

/** Renames a file over another path in one step; a link at the destination is replaced itself,
    never its target. */
bool renameOver (const juce::File& source, const juce::File& destination);

/** Flushes a folder's entries to the disk, so that a rename into it survives a power cut. */
void syncFolder (const juce::File& folder);

} // namespace vantle::platform
