/*
 * Holds an on/off parameter as an atomic float that the host sets and reads in 0..1. The number is
 * kept as it arrives, not rounded to 0 or 1; the cut at 0.5 is made where a bool or a text is
 * needed. Each setValue also posts the number to the smoother, then tells the callback.
 */
#include "core/vantle/VantleParameterBool.h"

#include "core/vantle/HostValue.h"

namespace vantle
{

VantleParameterBool::VantleParameterBool (const juce::ParameterID& id, bool defaultOn, ParameterChangeCallback onChange, juce::StringArray labelTexts)
    : RangedAudioParameter (makeVantleParameterID (id), id.getParamID()),
      labels (std::move (labelTexts)),
      changeCallback (std::move (onChange))
{
    defaultValue = defaultOn ? 1.0f : 0.0f;
    value.store (defaultValue);

    valueToText = [this] (bool on, int) { return labels[on ? 1 : 0]; };

    // The labels compare without regard to case, like the words: with the labels "FREE" and
    // "HOST", the text HOST that the parameter shows must read back as on.
    textToValue = [this] (const juce::String& text)
    {
        const auto lower = text.toLowerCase();

        // The order settles conflicts: on words, on label, off words, off label. A label for on
        // that reads "Off" therefore still means on.
        for (auto* word : { "on", "yes", "true", "enable", "enabled" })
            if (lower == word)
                return true;

        if (labels[1].isNotEmpty() && text.equalsIgnoreCase (labels[1]))
            return true;

        for (auto* word : { "off", "no", "false", "disable", "disabled" })
            if (lower == word)
                return false;

        if (labels[0].isNotEmpty() && text.equalsIgnoreCase (labels[0]))
            return false;

        // Any other text counts by its number: "1" is on, while "0" or text without a number is
        // off.
        return lower.getIntValue() != 0;
    };
}

VantleParameterBool::~VantleParameterBool() = default;

float VantleParameterBool::getValue() const
{
    return value.load (std::memory_order_relaxed);
}

void VantleParameterBool::setValue (float newValue)
{
    newValue = sanitiseNormalisedValue (newValue, getValue());
    value.exchange (newValue);
    valueSmoother.post (newValue);

    // Called last, so a callback that reads the parameter finds the new value already stored.
    if (changeCallback)
        changeCallback (getName (50), getValue());
}

float VantleParameterBool::getDefaultValue() const { return defaultValue; }
int VantleParameterBool::getNumSteps() const       { return 2; }
bool VantleParameterBool::isDiscrete() const       { return true; }
bool VantleParameterBool::isBoolean() const        { return true; }

juce::String VantleParameterBool::getText (float normalisedValue, int maximumLength) const
{
    return valueToText (normalisedValue >= 0.5f, maximumLength);
}

float VantleParameterBool::getValueForText (const juce::String& text) const
{
    return textToValue (text) ? 1.0f : 0.0f;
}

} // namespace vantle
