#pragma once

#include <string>

namespace mivex::hosting
{

/** Maps a plug-in library and keeps it mapped for the rest of the process (see PluginModule).
    Null, with error saying why, when the file is missing or does not load. */
void* openSharedLibrary (const std::string& path, const char* what, std::string& error);

/** An exported symbol of an opened library, or null. */
void* findSymbol (void* library, const char* name);

} // namespace mivex::hosting
