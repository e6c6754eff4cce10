// Both settings files, as every instance reads them at construction and the editor at each change.
#include "FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& processor = *session.processor;
    auto& settings = processor.settings;

    // The first byte picks the file; the rest is its content.
    const bool shared = size > 0 && (data[0] & 1) != 0;
    const auto file = juce::File (shared ? settings.sharedSettingsFile() : settings.productSettingsFile());
    mivex::fuzz::writeInput (file, size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);

    processor.loadGlobalSettings();

    if (! (processor.windowScale >= 0.5 && processor.windowScale <= 2.0))
        mivex::fuzz::fail ("window scale out of range");

    if (! (std::abs (processor.brightness) <= 0.5f && std::abs (processor.contrast) <= 0.5f))
        mivex::fuzz::fail ("brightness or contrast out of range");

    // The folder getters never create anything outside the data tree.
    juce::ignoreUnused (settings.samplesFolder(), settings.customSamplesPath());

    processor.saveGlobalSettings();

    const auto reread = vantle::readXmlFile (juce::File (settings.productSettingsFile()));
    if (reread == nullptr)
        mivex::fuzz::fail ("a saved settings file does not parse");

    for (int i = 1; i < reread->getNumAttributes(); ++i)
        if (reread->getAttributeName (i - 1).compare (reread->getAttributeName (i)) > 0)
            mivex::fuzz::fail ("settings saved unsorted");

    // Leave clean files for the next input.
    juce::File (settings.productSettingsFile()).deleteFile();
    juce::File (settings.sharedSettingsFile()).deleteFile();

    session.checkNothingWrittenOutside();
    return 0;
}
