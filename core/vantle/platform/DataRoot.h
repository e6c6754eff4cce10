#pragma once

#include <juce_core/juce_core.h>

namespace vantle::platform
{

/** The system folder that holds the maker's data folder: the common documents folder on
    Windows, the user's documents folder elsewhere. Not created here. */
juce::File commonDocumentsFolder();

/** Points the data root somewhere else (tests and tools); an empty file restores the system's.
    Returns the override that was in place before. */
juce::File overrideCommonDocumentsFolder (const juce::File& folder);

} // namespace vantle::platform
