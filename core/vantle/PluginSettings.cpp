/*
 * Works out the folders and files below the data root and keeps each settings file in memory as
 * one XML element whose attributes are the settings. Getters and setters go through sharedTree and
 * productTree, which load a file at its first use. Most setters change memory only, and a save
 * call must follow to reach the disk; setProductValue saves by itself. An explicit load replaces
 * the tree, which drops unsaved changes and ends the references handed out before.
 */
#include "core/vantle/PluginSettings.h"

#include "core/vantle/XmlFiles.h"
#include "core/vantle/platform/DataRoot.h"

#include <algorithm>
#include <cmath>

namespace vantle
{
namespace
{
    // The two fixed folder texts below the data root. Presets and the sample database are found
    // there, so they must never change between runs.
    const char* const presetsFolderText = "/Presets/";
    const char* const samplesFolderText = "/Samples/";

    const char* const sharedRootTag = "ZENTAVO_GLOBAL_SETTINGS";
    const char* const customSamplesKey = settingsKeys::customSamplesPath.name;

    std::unique_ptr<juce::XmlElement> loadTree (const juce::String& path, const juce::String& rootTag)
    {
        const juce::File file (path);

        removeStaleTemporaries (file);

        // Created empty through the one safe writer: never opened through a link to elsewhere.
        if (! file.existsAsFile())
            replaceFileAtomically (file, {});

        std::unique_ptr<juce::XmlElement> parsed = readXmlFile (file);

        // Without a parsed root the settings start as an element with no attributes, so the
        // getters return their defaults. The given tag is used only here; a file that parses keeps
        // its own.
        if (parsed == nullptr)
            parsed = std::make_unique<juce::XmlElement> (rootTag);

        return PluginSettings::sortedSettingsXml (*parsed);
    }
}

juce::String resolveDataFolder (const juce::String& folderText, bool create)
{
    // Must come before the juce::File below, whose constructor expects an absolute path.
    if (! juce::File::isAbsolutePath (folderText))
        return folderText;

    juce::File folder (folderText);

    if (folder.exists() && folder.isSymbolicLink())
        folder = folder.getLinkedTarget();

    // The result of the creation is not passed on: the path comes back either way, so having it
    // does not prove that the folder exists.
    if (create && ! folder.exists())
        folder.createDirectory();

    return folder.getFullPathName();
}

// The names become parts of paths, and the product name also part of an XML tag, which cannot hold
// spaces: "My Synth" gives "MySynth.zvs" and the tag "MySynth_GLOBAL_SETTINGS".
PluginSettings::PluginSettings (const juce::String& product, const juce::String& maker)
    : productName (product.removeCharacters (" ")),
      makerName (maker.removeCharacters (" "))
{
}

PluginSettings::~PluginSettings() = default;

//==============================================================================
juce::String PluginSettings::dataRootFolder() const
{
    const auto documents = platform::commonDocumentsFolder();
    const auto base = documents == juce::File() ? juce::String() : documents.getFullPathName();
    return resolveDataFolder (base + "/" + makerName, true);
}

// Each folder builds on its parent's resolved path, so a link is followed at each level. Nothing
// is cached: a call goes to the disk and makes a folder again that was deleted meanwhile.
juce::String PluginSettings::settingsFolder() const { return resolveDataFolder (dataRootFolder() + "/Settings", true); }
juce::String PluginSettings::tempFolder() const     { return resolveDataFolder (dataRootFolder() + "/Temp", true); }
juce::String PluginSettings::newsFolder() const     { return resolveDataFolder (tempFolder() + "/News", true); }

juce::String PluginSettings::presetsFolder() const
{
    // The folder text ends in a slash, so the product name follows directly.
    return resolveDataFolder (dataRootFolder() + presetsFolderText + productName, true);
}

juce::String PluginSettings::defaultSamplesFolder() const
{
    return resolveDataFolder (dataRootFolder() + samplesFolderText + productName, true);
}

juce::String PluginSettings::samplesFolder()
{
    const auto custom = customSamplesPath();

    // An empty setting means that no custom folder was chosen. A chosen one that does not exist is
    // still returned, and is not created.
    if (custom.isNotEmpty())
        return resolveDataFolder (custom, false);

    return defaultSamplesFolder();
}

juce::String PluginSettings::sharedSettingsFile() const     { return settingsFolder() + "/Zentavo.zvs"; }
juce::String PluginSettings::productSettingsFile() const    { return settingsFolder() + "/" + productName + ".zvs"; }
juce::String PluginSettings::midiLearnFile() const          { return settingsFolder() + "/" + productName + ".zml"; }
juce::String PluginSettings::notificationsCacheFile() const { return newsFolder() + "/" + productName + ".zvn"; }

juce::String PluginSettings::customSamplesPath()
{
    // Loads even when a tree is already in memory, so pending product changes must be saved before
    // this call, and before samplesFolder, which comes through here.
    auto& tree = loadProductSettings();
    auto path = tree.getStringAttribute (customSamplesKey);

    const int cut = path.indexOf ("||");
    if (cut >= 0)
    {
        // The text before the first "||" is kept and written back, so the next read finds nothing
        // to cut: "/a||/b" becomes "/a". With "||" at the very start the path becomes empty, and
        // samplesFolder falls back to the default.
        path = path.substring (0, cut);
        tree.setAttribute (customSamplesKey, path);
        saveProductSettings();
    }

    return path;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PluginSettings::sortedSettingsXml (const juce::XmlElement& element)
{
    struct Attribute { juce::String name, value; };
    std::vector<Attribute> attributes;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        attributes.push_back ({ element.getAttributeName (i), element.getAttributeValue (i) });

    // Character codes decide, so capitals come before small letters: "Zoom" sorts before "alpha".
    std::stable_sort (attributes.begin(), attributes.end(),
                      [] (const Attribute& a, const Attribute& b) { return a.name.compare (b.name) < 0; });

    auto sorted = std::make_unique<juce::XmlElement> (element.getTagName());

    // A new attribute is appended at the end, so adding them in sorted order is what fixes their
    // order in the file.
    for (const auto& a : attributes)
        sorted->setAttribute (a.name, a.value);

    return sorted;
}

juce::XmlElement& PluginSettings::loadSharedSettings()
{
    sharedSettings = loadTree (sharedSettingsFile(), sharedRootTag);
    return *sharedSettings;
}

juce::XmlElement& PluginSettings::loadProductSettings()
{
    productSettings = loadTree (productSettingsFile(), productName + "_GLOBAL_SETTINGS");
    return *productSettings;
}

juce::XmlElement& PluginSettings::sharedTree()
{
    return sharedSettings != nullptr ? *sharedSettings : loadSharedSettings();
}

juce::XmlElement& PluginSettings::productTree()
{
    return productSettings != nullptr ? *productSettings : loadProductSettings();
}

// Keys written since the last load were appended at the end: the file always gets them sorted.
void PluginSettings::saveSharedSettings()
{
    // Writes the whole tree, not just the changed keys: values that another plug-in saved since
    // the last load are replaced by the ones held here. With no tree in memory, sharedTree loads
    // the file first, so its settings are kept.
    writeXmlAtomically (juce::File (sharedSettingsFile()), *sortedSettingsXml (sharedTree()));
}

bool PluginSettings::saveProductSettings()
{
    return writeXmlAtomically (juce::File (productSettingsFile()), *sortedSettingsXml (productTree()));
}

//==============================================================================
bool PluginSettings::getSharedBool (const juce::String& key, bool defaultValue)
{
    return sharedTree().getBoolAttribute (key, defaultValue);
}

bool PluginSettings::getProductBool (const juce::String& key, bool defaultValue)
{
    return productTree().getBoolAttribute (key, defaultValue);
}

double PluginSettings::getProductDouble (const juce::String& key, double defaultValue)
{
    // The default covers a missing key; text without a number reads as 0, which is finite and is
    // returned as 0.
    const double value = productTree().getDoubleAttribute (key, defaultValue);
    return std::isfinite (value) ? value : defaultValue;
}

int PluginSettings::getProductInt (const juce::String& key)
{
    return readIntAttribute (productTree(), key, -1);
}

int PluginSettings::getProduct (const SettingsInteger& key)
{
    return readIntAttribute (productTree(), key.name, key.defaultValue);
}

juce::String PluginSettings::getShared (const SettingsText& key)
{
    return sharedTree().getStringAttribute (key.name, key.defaultValue);
}

juce::String PluginSettings::getProductValue (const juce::String& key, const juce::String& defaultValue)
{
    return productTree().getStringAttribute (key, defaultValue);
}

// These three change memory only; the file keeps its old values until the matching save.
void PluginSettings::setSharedInt (const juce::String& key, int value)      { sharedTree().setAttribute (key, value); }
void PluginSettings::setProductInt (const juce::String& key, int value)     { productTree().setAttribute (key, value); }
void PluginSettings::setProductDouble (const juce::String& key, double value) { productTree().setAttribute (key, value); }

void PluginSettings::setProductValue (const juce::String& key, const juce::String& value)
{
    productTree().setAttribute (key, value);
    // Saves the complete product tree, so earlier changes still waiting in memory reach the file
    // as well.
    saveProductSettings();
}

} // namespace vantle
