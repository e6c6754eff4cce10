#pragma once

#include "hosting/PluginModule.h"

namespace mivex::hosting
{

class Vst2Session;

/** A VST2 plug-in library (.so) opened through its entry point, VSTPluginMain (or the older
    "main"), on our own declarations of the interface (formats/vst2). */
class Vst2Module : public PluginModule
{
public:
    static std::unique_ptr<Vst2Module> open (const std::string& path, std::string& error);

    PluginFormat format() const override { return PluginFormat::vst2; }

    std::unique_ptr<PluginSession> createSession (std::string& error) override;
    std::unique_ptr<Vst2Session> createVst2Session (std::string& error);

    /** The entry point's type, as void* to keep the interface's declarations out of this header. */
    using EntryPoint = void* (*) (void* hostCallback);

private:
    Vst2Module (std::string path, EntryPoint entry);

    EntryPoint entry;
};

} // namespace mivex::hosting
