#pragma once

#include "formats/clap/ClapInterface.h"
#include "hosting/PluginModule.h"
#include "hosting/clap/ClapHost.h"

namespace mivex::hosting
{

class ClapSession;

/** A .clap module opened as a CLAP host opens it: the library, clap_entry (initialised with the
    module's path) and its plug-in factory. */
class ClapModule : public PluginModule
{
public:
    static std::unique_ptr<ClapModule> open (const std::string& path, std::string& error);
    ~ClapModule() override;

    PluginFormat format() const override { return PluginFormat::clap; }

    const clap_plugin_entry_t& entry() const noexcept { return *pluginEntry; }
    const clap_plugin_factory_t& factory() const noexcept { return *pluginFactory; }

    /** The factory's first plug-in. */
    const clap_plugin_descriptor_t* descriptor() const;

    std::unique_ptr<PluginSession> createSession (std::string& error) override;

    /** An instance of the plug-in with this id (empty: the factory's first), with its own host. */
    std::unique_ptr<ClapSession> createClapSession (std::string& error, ClapHost::Options hostOptions = {},
                                                    const std::string& pluginId = {});

private:
    ClapModule (std::string path, const clap_plugin_entry_t& entry, const clap_plugin_factory_t& factory);

    const clap_plugin_entry_t* pluginEntry;
    const clap_plugin_factory_t* pluginFactory;
};

} // namespace mivex::hosting
