/*
 * Moves presets between the processor and files or the clipboard, using the same XML that
 * createStateXml builds and applyStateXml reads. It also sets the starting values, from the init
 * preset if there is one and otherwise from the parameter defaults.
 */
#include "core/MivexProcessor.h"

#include "core/vantle/XmlFiles.h"

namespace mivex
{
namespace
{
    const char* const initPresetName = "/Init.zvp";
}

juce::String MivexProcessor::createPresetText()
{
    return vantle::xmlToText (*createStateXml());
}

void MivexProcessor::loadPresetFile (const juce::String& path)
{
    presetPath = path;

    // A relative or empty path ends here with patterns and parameters unchanged; only presetPath
    // has been updated.
    if (! juce::File::isAbsolutePath (path))
        return;

    const auto root = vantle::readXmlFile (juce::File (path));
    // The preset flag makes applyStateXml leave Bypass and the locked parameters alone. A null
    // root is ignored there.
    applyStateXml (root.get(), true);
}

// Returns an empty string on success and a message for the user on failure.
juce::String MivexProcessor::savePresetFile (const juce::File& file)
{
    if (file == juce::File() || ! vantle::replaceFileAtomically (file, createPresetText()))
        return "The preset could not be saved to " + file.getFullPathName() + ".";

    return {};
}

void MivexProcessor::loadInitPreset()
{
    const auto path = settings.presetsFolder() + initPresetName;
    vantle::removeStaleTemporaries (juce::File (path));

    if (juce::File (path).existsAsFile())
    {
        // Nothing is locked yet, so every parameter but Bypass takes the file's value.
        loadPresetFile (path);

        // This runs after the load, so that the values just read from the file become the
        // defaults.
        for (auto* parameter : getParameters())
        {
            if (auto* f = dynamic_cast<VantleParameterFloat*> (parameter))
                f->makeCurrentValueDefault();
            else if (auto* b = dynamic_cast<VantleParameterBool*> (parameter))
                b->makeCurrentValueDefault();
            else if (auto* c = dynamic_cast<VantleParameterChoice*> (parameter))
                c->makeCurrentValueDefault();
        }

        return;
    }

    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void MivexProcessor::copyPresetToClipboard()
{
    if (clipboard != nullptr)
        clipboard->copyText (createPresetText());
}

void MivexProcessor::pastePresetFromClipboard()
{
    if (clipboard == nullptr)
        return;

    const auto root = vantle::parseXmlText (clipboard->getText());
    // Unlike a preset file, pasted text also sets Bypass and locked parameters.
    applyStateXml (root.get(), false);
}

} // namespace mivex
