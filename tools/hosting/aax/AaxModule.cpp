/*
 * Opens a library in three steps, each of which can fail with its own message: map the file, find
 * the entry symbol, ask the entry for a call table. The module keeps both entry and table.
 * Sessions are made from the stored table, while callTable asks the entry again for the version
 * its caller names.
 */
#include "hosting/aax/AaxModule.h"

#include "hosting/SharedLibrary.h"
#include "hosting/aax/AaxSession.h"

namespace mivex::hosting
{

std::unique_ptr<AaxModule> AaxModule::open (const std::string& path, std::string& error)
{
    void* library = openSharedLibrary (path, "AAX stand-in library", error);
    if (library == nullptr)
        return nullptr;

    const auto entry = reinterpret_cast<AAXStandInEntryProc> (findSymbol (library, AAX_STAND_IN_ENTRY_NAME));
    if (entry == nullptr)
    {
        error = std::string (AAX_STAND_IN_ENTRY_NAME) + " is not exported by " + path;
        return nullptr;
    }

    const auto* plugin = entry (AAX_STAND_IN_INTERFACE_VERSION);
    if (plugin == nullptr)
    {
        error = "the plug-in does not speak the stand-in interface version " + std::to_string (AAX_STAND_IN_INTERFACE_VERSION);
        return nullptr;
    }

    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<AaxModule> (new AaxModule (path, entry, *plugin));
}

// The table is kept by address, so it must stay valid while the module or a session made from it
// is in use.
AaxModule::AaxModule (std::string path, AAXStandInEntryProc entryPoint, const AAXStandInPlugin& table)
    : PluginModule (std::move (path)), entry (entryPoint), plugin (&table)
{
}

const AAXStandInPlugin* AaxModule::callTable (uint32_t interfaceVersion) const
{
    return entry (interfaceVersion);
}

std::unique_ptr<PluginSession> AaxModule::createSession (std::string& error)
{
    return createAaxSession (error);
}

std::unique_ptr<AaxSession> AaxModule::createAaxSession (std::string& error)
{
    auto session = std::make_unique<AaxSession> (*plugin);
    // A constructor cannot return null, so a failed create shows only here.
    if (! session->isValid())
    {
        error = "the plug-in made no instance";
        return nullptr;
    }
    return session;
}

} // namespace mivex::hosting
