#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

namespace vantle::platform
{

/** True when the path names a regular file (after following links): not a folder, FIFO, socket
    or device, any of which can block a reader for ever or never end. */
bool isRegularFile (const juce::File& file);

enum class BoundedRead
{
    whole,     // a file larger than the bound is refused
    prefix     // a larger file gives its first maximumBytes bytes
};

/** Reads a regular file into memory with a bound. The file is opened without blocking and
    checked to be regular on the opened handle, so a FIFO put in its place after a check is never
    waited on. shouldStop, when given, is asked between chunks. Returns false for anything that
    is not a regular file, a file over the bound in whole mode, a read error or a stop. */
bool readRegularFile (const juce::File& file, size_t maximumBytes, BoundedRead mode, juce::MemoryBlock& content,
                      const std::function<bool()>& shouldStop = {});

} // namespace vantle::platform
