#pragma once

#include <juce_core/juce_core.h>

namespace vantle::platform
{

/** Moves a file to the user's trash. On Linux and the BSDs that is the desktop trash as
    freedesktop.org lays it out: $XDG_DATA_HOME/Trash (~/.local/share/Trash when it is not set),
    whose files and info folders are made when they are missing; the file goes to files under its
    own name, or with a number before its extension when the name is taken, beside an info entry
    that names where it came from and when. Elsewhere the system's trash takes it.
    Returns an empty text on success, else what went wrong; the file then stays where it was. */
juce::String moveToTrash (const juce::File& file);

} // namespace vantle::platform
