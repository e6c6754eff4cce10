#pragma once

#include "hosting/PluginSession.h"

#include <memory>
#include <optional>
#include <string>

namespace mivex::hosting
{

enum class PluginFormat { clap, vst2, aax };

const char* formatName (PluginFormat format);

/** "clap", "vst2", "aax" (any case), or nothing. */
std::optional<PluginFormat> formatFromName (const std::string& name);

/** A deliverable's library, opened through its entry point. The library stays mapped until the
    process ends, as hosts keep a plug-in module: a plug-in's runtime shuts down with the process,
    not before. */
class PluginModule
{
public:
    virtual ~PluginModule() = default;

    virtual PluginFormat format() const = 0;
    const std::string& path() const noexcept { return modulePath; }

    /** A new instance; null, with error saying why, when the plug-in makes none. */
    virtual std::unique_ptr<PluginSession> createSession (std::string& error) = 0;

protected:
    explicit PluginModule (std::string path) : modulePath (std::move (path)) {}

private:
    std::string modulePath;
};

/** Opens a deliverable of the given format; null, with error saying why, when it cannot. */
std::unique_ptr<PluginModule> openPluginModule (PluginFormat format, const std::string& path, std::string& error);

} // namespace mivex::hosting
