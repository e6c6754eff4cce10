#pragma once

#include "core/PluginSettings.h"

namespace vantle
{

// Placeholder: controller learning comes with the core.
class MidiLearnMap
{
public:
    MidiLearnMap (const juce::String& productName, const juce::String& makerName) : settings (productName, makerName) {}

    PluginSettings settings;
};

} // namespace vantle
