#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace mivex::test
{

/** The folder of the tests' data files (tests/data). */
juce::File testDataFolder();

struct HostileInput
{
    juce::String name;
    juce::MemoryBlock bytes;
};

/** XML that broke JUCE's reader or asked it for something unsafe: the files of
    tests/data/xml/hostile, and the large cases made here:
    - "hidden-close-tags": closing tags hidden in a comment, then 40000 opening tags (a nesting
      guard that counts tags in the text is fooled; the reader recursed once per level);
    - "deep-state": the state root followed by 30000 opening tags;
    - "many-attributes": one element with 200000 attributes (a linear search per attribute). */
std::vector<HostileInput> hostileXmlInputs();

/** bytes wrapped in the framework's binary state container (magic, length, text, zero). */
juce::MemoryBlock asStateContainer (const juce::MemoryBlock& bytes);

} // namespace mivex::test
