#pragma once

#include <juce_core/juce_core.h>

namespace mivex
{

/** One sample bank: a name, its 1-based id and up to eight sample files. */
struct SampleBank
{
    static constexpr int maxSamples = 8;

    juce::String name;
    int id = 0;
    juce::StringArray samplePaths;        // full paths in natural order; empty texts where absent
};

} // namespace mivex
