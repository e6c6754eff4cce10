#pragma once

#include "core/vantle/SettingsKeys.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace vantle
{

/** Follows a folder that is a link (symbolic link, junction) to its target, creates it with its
    parents when asked and it does not exist, and returns its full path. A text that is not an
    absolute path is returned as it stands and never created: it names no folder of ours. */
juce::String resolveDataFolder (const juce::String& folder, bool create);

/** The maker's data folders and the two settings files (shared by all of the maker's plug-ins, and
    this product's own). Every owner holds its own copy and uses it from its own thread only; the
    files are the only thing copies share, and the last writer wins. */
class PluginSettings
{
public:
    PluginSettings (const juce::String& productName, const juce::String& makerName);
    ~PluginSettings();

    //==============================================================================
    juce::String dataRootFolder() const;
    juce::String settingsFolder() const;
    juce::String tempFolder() const;
    juce::String newsFolder() const;
    juce::String presetsFolder() const;

    /** The custom samples folder when one is set (never created), else the default one. */
    juce::String samplesFolder();

    /** The default samples folder inside the data root (created). */
    juce::String defaultSamplesFolder() const;

    juce::String sharedSettingsFile() const;
    juce::String productSettingsFile() const;
    juce::String midiLearnFile() const;
    juce::String notificationsCacheFile() const;

    /** The product setting "CustomSamplesPath", read fresh from the file and cut at "||". */
    juce::String customSamplesPath();

    //==============================================================================
    /** (Re)loads a tree from its file; a missing file is created empty, one that does not parse
        gives an empty element. The attributes come back sorted by name. */
    juce::XmlElement& loadSharedSettings();
    juce::XmlElement& loadProductSettings();

    void saveSharedSettings();
    bool saveProductSettings();

    bool getSharedBool (const juce::String& key, bool defaultValue);
    bool getProductBool (const juce::String& key, bool defaultValue);
    /** A value that is not a finite number reads as the default. */
    double getProductDouble (const juce::String& key, double defaultValue);
    /** -1 when the key is missing. */
    int getProductInt (const juce::String& key);
    juce::String getProductValue (const juce::String& key, const juce::String& defaultValue);

    void setSharedInt (const juce::String& key, int value);
    void setProductInt (const juce::String& key, int value);
    void setProductDouble (const juce::String& key, double value);
    /** Sets the value and saves the product file at once. */
    void setProductValue (const juce::String& key, const juce::String& value);

    // The keys of the table (SettingsKeys.h), each with its own default; flags are stored as 0 or 1.
    bool getShared (const SettingsFlag& key)                { return getSharedBool (key.name, key.defaultValue); }
    juce::String getShared (const SettingsText& key);
    bool getProduct (const SettingsFlag& key)               { return getProductBool (key.name, key.defaultValue); }
    double getProduct (const SettingsNumber& key)           { return getProductDouble (key.name, key.defaultValue); }
    int getProduct (const SettingsInteger& key);
    void setShared (const SettingsFlag& key, bool value)    { setSharedInt (key.name, value ? 1 : 0); }
    void setProduct (const SettingsFlag& key, bool value)   { setProductInt (key.name, value ? 1 : 0); }
    void setProduct (const SettingsNumber& key, double value) { setProductDouble (key.name, value); }
    void setProduct (const SettingsInteger& key, int value) { setProductInt (key.name, value); }
    /** Sets the value and saves the product file at once. */
    void setProduct (const SettingsText& key, const juce::String& value) { setProductValue (key.name, value); }

    /** A copy of the element with its attributes in ascending order of their names (by character
        code); child elements and text are dropped. */
    static std::unique_ptr<juce::XmlElement> sortedSettingsXml (const juce::XmlElement& element);

    const juce::String productName;
    const juce::String makerName;

private:
    juce::XmlElement& sharedTree();
    juce::XmlElement& productTree();

    std::unique_ptr<juce::XmlElement> productSettings;
    std::unique_ptr<juce::XmlElement> sharedSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettings)
};

} // namespace vantle
