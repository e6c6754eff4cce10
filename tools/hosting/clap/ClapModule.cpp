/*
 * Opens a CLAP library step by step and makes plug-in sessions from its factory. A successful open
 * passes the initialised entry to the new module, whose destructor deinitialises it. Sessions run
 * on the factory behind that entry, so they must be gone before the module is. createSession goes
 * through createClapSession, which picks the plug-in's id and checks the instance.
 */
#include "hosting/clap/ClapModule.h"

#include "hosting/SharedLibrary.h"
#include "hosting/clap/ClapSession.h"

namespace mivex::hosting
{

std::unique_ptr<ClapModule> ClapModule::open (const std::string& path, std::string& error)
{
    void* library = openSharedLibrary (path, "CLAP module", error);
    if (library == nullptr)
        return nullptr;

    const auto* entry = static_cast<const clap_plugin_entry_t*> (findSymbol (library, "clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version))
    {
        error = "no compatible clap_entry in " + path;
        return nullptr;
    }

    // A failed init is not followed by deinit, but once it has succeeded one deinit must match it:
    // on the failure path below or in the destructor.
    if (! entry->init (path.c_str()))
    {
        error = "the module's entry refused to start";
        return nullptr;
    }

    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) == 0)
    {
        entry->deinit();
        error = "the module has no plug-in factory";
        return nullptr;
    }

    return std::unique_ptr<ClapModule> (new ClapModule (path, *entry, *factory));
}

ClapModule::ClapModule (std::string path, const clap_plugin_entry_t& entry, const clap_plugin_factory_t& factory)
    : PluginModule (std::move (path)), pluginEntry (&entry), pluginFactory (&factory)
{
}

ClapModule::~ClapModule()
{
    pluginEntry->deinit();
}

const clap_plugin_descriptor_t* ClapModule::descriptor() const
{
    // Index 0 is in range because open refuses a factory that counts no plug-ins.
    return pluginFactory->get_plugin_descriptor (pluginFactory, 0);
}

std::unique_ptr<PluginSession> ClapModule::createSession (std::string& error)
{
    ClapHost::Options options;
    options.editorSupport = true;
    return createClapSession (error, options);
}

std::unique_ptr<ClapSession> ClapModule::createClapSession (std::string& error, ClapHost::Options hostOptions,
                                                            const std::string& pluginId)
{
    const auto* d = descriptor();
    const std::string id = ! pluginId.empty() ? pluginId : (d != nullptr && d->id != nullptr ? d->id : "");

    auto session = std::make_unique<ClapSession> (*pluginFactory, id, std::move (hostOptions));
    // The constructor cannot return a failure, so a refused creation or init shows up only here.
    if (! session->isValid())
    {
        error = "could not create the plug-in";
        return nullptr;
    }
    return session;
}

} // namespace mivex::hosting
