#pragma once

#include <juce_core/juce_core.h>

namespace vantle
{

// Placeholder: the news service comes with its own subsystem.
class PluginNotifications
{
public:
    explicit PluginNotifications (const juce::String& newsIdentifier) : identifier (newsIdentifier) {}

    void startupCheck() {}

    const juce::String identifier;
};

} // namespace vantle
