/*
 * Finds a VST2 library's entry function and makes sessions from it. Opening only looks the
 * function up; it is handed on to a Vst2Session each time one is created, and the session's
 * isValid() tells whether that gave an instance.
 */
#include "hosting/vst2/Vst2Module.h"

#include "hosting/SharedLibrary.h"
#include "hosting/vst2/Vst2Session.h"

namespace mivex::hosting
{

std::unique_ptr<Vst2Module> Vst2Module::open (const std::string& path, std::string& error)
{
    void* library = openSharedLibrary (path, "VST2 plug-in", error);
    if (library == nullptr)
        return nullptr;

    // VSTPluginMain is preferred; older VST2 plug-ins export their entry as main, which is tried
    // only when the first is absent.
    auto* entry = findSymbol (library, "VSTPluginMain");
    if (entry == nullptr)
        entry = findSymbol (library, "main");

    if (entry == nullptr)
    {
        error = "no VST2 plug-in found in " + path;
        return nullptr;
    }

    return std::unique_ptr<Vst2Module> (new Vst2Module (path, reinterpret_cast<EntryPoint> (entry)));
}

Vst2Module::Vst2Module (std::string path, EntryPoint entryPoint)
    : PluginModule (std::move (path)), entry (entryPoint)
{
}

std::unique_ptr<PluginSession> Vst2Module::createSession (std::string& error)
{
    // The same session under its format-neutral base type.
    return createVst2Session (error);
}

std::unique_ptr<Vst2Session> Vst2Module::createVst2Session (std::string& error)
{
    auto session = std::make_unique<Vst2Session> (entry);
    if (! session->isValid())
    {
        error = "the plug-in's entry point made no instance";
        return nullptr;
    }
    return session;
}

} // namespace mivex::hosting
