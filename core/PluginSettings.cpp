/*
 * Keeps the product and maker names without spaces, so the maker's folder under common documents
 * has none in its own name.
 */
#include "core/PluginSettings.h"

#include "core/platform/DataRoot.h"

namespace vantle
{

PluginSettings::PluginSettings (const juce::String& product, const juce::String& maker)
    : productName (product.removeCharacters (" ")),
      makerName (maker.removeCharacters (" "))
{
}

juce::String PluginSettings::dataRootFolder() const
{
    return platform::commonDocumentsFolder().getFullPathName() + "/" + makerName;
}

} // namespace vantle
