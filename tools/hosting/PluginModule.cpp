/*
 * Ties PluginFormat to its name and to the module classes. Names convert in both directions, and
 * openPluginModule passes the path and the error string on to the open function of the matching
 * class.
 */
#include "hosting/PluginModule.h"

#include "hosting/aax/AaxModule.h"
#include "hosting/clap/ClapModule.h"
#include "hosting/vst2/Vst2Module.h"

#include <algorithm>
#include <cctype>

namespace mivex::hosting
{

const char* formatName (PluginFormat format)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // format added without a case.
    switch (format)
    {
        case PluginFormat::clap: return "CLAP";
        case PluginFormat::vst2: return "VST2";
        case PluginFormat::aax:  return "AAX";
    }
    return "";
}

std::optional<PluginFormat> formatFromName (const std::string& name)
{
    std::string lower (name);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform (lower.begin(), lower.end(), lower.begin(), [] (unsigned char c) { return (char) std::tolower (c); });

    if (lower == "clap") return PluginFormat::clap;
    if (lower == "vst2") return PluginFormat::vst2;
    if (lower == "aax")  return PluginFormat::aax;
    return std::nullopt;
}

std::unique_ptr<PluginModule> openPluginModule (PluginFormat format, const std::string& path, std::string& error)
{
    switch (format)
    {
        case PluginFormat::clap: return ClapModule::open (path, error);
        case PluginFormat::vst2: return Vst2Module::open (path, error);
        case PluginFormat::aax:  return AaxModule::open (path, error);
    }
    return nullptr;
}

} // namespace mivex::hosting
