#pragma once

#include "formats/aax/AAXStandIn.h"
#include "hosting/PluginModule.h"

namespace mivex::hosting
{

class AaxSession;

/** An AAX stand-in library (.aaxdll) opened through its entry point, which hands out the
    plug-in's call table for one interface version. */
class AaxModule : public PluginModule
{
public:
    static std::unique_ptr<AaxModule> open (const std::string& path, std::string& error);

    PluginFormat format() const override { return PluginFormat::aax; }

    /** The call table for an interface version; null when the plug-in does not speak it. */
    const AAXStandInPlugin* callTable (uint32_t interfaceVersion = AAX_STAND_IN_INTERFACE_VERSION) const;

    std::unique_ptr<PluginSession> createSession (std::string& error) override;
    std::unique_ptr<AaxSession> createAaxSession (std::string& error);

private:
    AaxModule (std::string path, AAXStandInEntryProc entry, const AAXStandInPlugin& plugin);

    AAXStandInEntryProc entry;
    const AAXStandInPlugin* plugin;
};

} // namespace mivex::hosting
