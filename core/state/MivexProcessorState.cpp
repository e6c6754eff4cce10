#include "core/MivexProcessor.h"

#include "core/vantle/XmlFiles.h"

#include <cmath>

namespace mivex
{
namespace
{
    const char* const stateVersion = "1.0.0";
}

juce::String MivexProcessor::stateTag() const
{
    return settings.productName + "_SETTINGS";
}

std::unique_ptr<juce::XmlElement> MivexProcessor::createStateXml()
{
    auto root = std::make_unique<juce::XmlElement> (stateTag());

    for (auto* parameter : getParameters())
    {
        const auto name = parameter->getName (50).removeCharacters (" ");

        if (auto* choice = dynamic_cast<VantleParameterChoice*> (parameter))
            root->setAttribute (name, choice->getChoiceText (choice->getIndex()));
        else
            root->setAttribute (name, (double) parameter->getValue());
    }

    writePatternsToXml (*root);
    root->setAttribute ("Version", stateVersion);
    return root;
}

void MivexProcessor::writePatternsToXml (juce::XmlElement& root)
{
    auto* patterns = root.createNewChildElement ("Patterns");

    for (int p = 0; p < SequencerPatternTable::numPatterns; ++p)
    {
        auto* pattern = patterns->createNewChildElement ("Pattern");
        pattern->setAttribute ("index", p);

        for (int lane = 0; lane < SequencerPatternTable::numLanes; ++lane)
        {
            auto* laneElement = pattern->createNewChildElement ("Lane");
            laneElement->setAttribute ("index", lane);

            juce::String text;
            for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
                text << (patternTable.steps[p][lane][s] != 0 ? "1 " : "0 ");

            laneElement->addTextElement (text);
        }
    }
}

void MivexProcessor::readPatternsFromXml (const juce::XmlElement* root)
{
    if (root == nullptr)
        return;

    const juce::XmlElement* patterns = nullptr;
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Patterns"))
        {
            patterns = child;
            break;
        }

    if (patterns == nullptr)
        return;

    for (auto* pattern : patterns->getChildIterator())
    {
        if (! pattern->getTagName().equalsIgnoreCase ("Pattern"))
            continue;

        const int p = vantle::readIntAttribute (*pattern, "index", 0);
        if (! juce::isPositiveAndBelow (p, SequencerPatternTable::numPatterns))
            continue;

        for (auto* lane : pattern->getChildIterator())
        {
            if (! lane->getTagName().equalsIgnoreCase ("Lane"))
                continue;

            const int l = vantle::readIntAttribute (*lane, "index", 0);
            if (! juce::isPositiveAndBelow (l, SequencerPatternTable::numLanes))
                continue;

            juce::StringArray pieces;
            pieces.addTokens (lane->getAllSubText(), " ", {});
            pieces.removeEmptyStrings();

            const int count = juce::jmin (pieces.size(), SequencerPatternTable::numSteps);
            for (int s = 0; s < count; ++s)
                patternTable.steps[p][l][s] = vantle::parseLeadingInt (pieces[s]) != 0 ? 1 : 0;
        }
    }
}

void MivexProcessor::applyStateXml (const juce::XmlElement* element, bool asPreset)
{
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (stateTag()))
        return;

    readPatternsFromXml (element);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto name = parameter->getName (50);
        const auto id = name.removeCharacters (" ");

        if (asPreset && (id == "Bypass" || lockedParameterNames.contains (name)))
            continue;

        double x = 0.0;

        if (dynamic_cast<VantleParameterChoice*> (parameter) != nullptr)
            x = parameter->getValueForText (element->getStringAttribute (id));
        else
            x = element->hasAttribute (id) ? element->getDoubleAttribute (id) : (double) parameter->getDefaultValue();

        if (! std::isfinite (x))
            x = parameter->getDefaultValue();

        // Every value we write lies in 0..1; anything else is damage, and the smoothers follow the
        // normalised value, so 5.0 on a mix would be five times the signal.
        x = juce::jlimit (0.0, 1.0, x);

        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost ((float) x);
        ranged->endChangeGesture();
    }

    // The next applyParameters recomputes the pulse start position.
    pulseStartUpdateRequested.store (true);
    parametersChanged.exchange (true);
}

void MivexProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto xml = createStateXml();
    xml->setAttribute ("Preset", presetPath);
    xml->setAttribute ("ParameterLock", lockedParameterText);
    copyXmlToBinary (*xml, destination);
}

void MivexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Read like getXmlFromBinary, which hands malformed bytes to the XML reader unchecked.
    const auto xml = vantle::parseXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    presetPath = xml->getStringAttribute ("Preset");

    lockedParameterText = xml->getStringAttribute ("ParameterLock");
    lockedParameterNames.clear();
    if (lockedParameterText.isNotEmpty())
        lockedParameterNames.addTokens (lockedParameterText, "|", {});

    applyStateXml (xml.get(), false);
}

} // namespace mivex
