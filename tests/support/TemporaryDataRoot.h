#pragma once

#include "core/vantle/platform/DataRoot.h"

namespace mivex::test
{

/** Points the data root at a fresh temporary folder for its lifetime, then deletes it. */
class TemporaryDataRoot
{
public:
    TemporaryDataRoot();
    ~TemporaryDataRoot();

    /** The folder standing in for the system's documents folder. */
    juce::File documents() const { return folder; }

    /** The maker's data folder inside it. */
    juce::File dataRoot() const { return folder.getChildFile ("Zentavo"); }

private:
    juce::File folder;
    juce::File previous;
};

} // namespace mivex::test
