#pragma once

#include <juce_core/juce_core.h>

namespace vantle
{

/** The maker's data folders and settings files. (Placeholder: folders and files come with the core.) */
class PluginSettings
{
public:
    PluginSettings (const juce::String& productName, const juce::String& makerName);

    juce::String dataRootFolder() const;

    const juce::String productName;
    const juce::String makerName;
};

} // namespace vantle
