#pragma once

#include <juce_core/juce_core.h>

namespace mivex::test
{

/** The length a note name stands for, in whole notes, read from the name itself (an independent
    reading of the shown texts): "N BARS", "1 BAR", "1/N", dotted "1/ND" (x 3/2) and triplet
    "1/NT" (x 2/3). */
inline double wholeNotesOfName (const juce::String& name)
{
    if (name.endsWith ("BARS") || name.endsWith ("BAR"))
        return (double) name.getIntValue();

    const double base = 1.0 / (double) name.fromFirstOccurrenceOf ("/", false, false).getIntValue();

    if (name.endsWithChar ('D')) return base * 1.5;
    if (name.endsWithChar ('T')) return base * 2.0 / 3.0;
    return base;
}

} // namespace mivex::test
