/*
 * Keeps the chosen index as an atomic float and converts it to and from the host's 0..1 through
 * the range. The number of choices, and with it the range, is fixed at construction;
 * replaceChoices swaps only the texts. The spin lock guards those texts, while the index is read
 * and written without it.
 */
#include "core/vantle/VantleParameterChoice.h"

#include "core/vantle/HostValue.h"

#include <cmath>

namespace vantle
{
namespace
{
    juce::NormalisableRange<float> choiceRange (int numChoices)
    {
        const auto end = (float) juce::jmax (0, numChoices - 1);

        // Scales by the last index and leaves rounding to the snap function. With five choices,
        // 0.6 gives 2.4, which snaps to 2 and converts back to 0.5. With one choice or none the
        // last index is 0, and the test avoids dividing by it.
        return { 0.0f, end,
                 [] (float, float e, float v) { return juce::jlimit (0.0f, e, v * e); },
                 [] (float, float e, float x) { return e > 0.0f ? juce::jlimit (0.0f, 1.0f, x / e) : 0.0f; },
                 [] (float s, float e, float x) { return std::nearbyint (juce::jlimit (s, e, x)); } };
    }
}

// Members are initialised in the order of their declaration, so choices, numChoices and range must
// be declared in that order.
VantleParameterChoice::VantleParameterChoice (const juce::ParameterID& id, float normalisedDefault, ParameterChangeCallback onChange,
                                              juce::StringArray choiceTexts, bool isAutomatable)
    : RangedAudioParameter (makeVantleParameterID (id), id.getParamID()),
      choices (std::move (choiceTexts)),
      numChoices (choices.size()),
      range (choiceRange (numChoices)),
      changeCallback (std::move (onChange)),
      automatable (isAutomatable)
{
    // The default arrives in 0..1 but is kept as an index: 0.5 with five choices is stored as 2.
    defaultValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedDefault)));
    value.store (defaultValue);

    valueToText = [this] (int index, int) { return getChoiceText (index); };
    textToValue = [this] (const juce::String& text)
    {
        const juce::SpinLock::ScopedLockType lock (choicesLock);
        // Ignores case and gives -1 for an unknown text, which getValueForText turns into the
        // first choice.
        return choices.indexOf (text, false);
    };
}

VantleParameterChoice::~VantleParameterChoice() = default;

float VantleParameterChoice::getValue() const
{
    return range.convertTo0to1 (range.snapToLegalValue (value.load (std::memory_order_relaxed)));
}

void VantleParameterChoice::setValue (float newValue)
{
    newValue = sanitiseNormalisedValue (newValue, getValue());
    value.exchange (range.snapToLegalValue (range.convertFrom0to1 (newValue)));

    if (changeCallback)
        changeCallback (getName (50), getValue());
}

float VantleParameterChoice::getDefaultValue() const
{
    return range.convertTo0to1 (range.snapToLegalValue (defaultValue));
}

int VantleParameterChoice::getNumSteps() const     { return numChoices; }
bool VantleParameterChoice::isDiscrete() const     { return true; }
bool VantleParameterChoice::isAutomatable() const  { return automatable; }

int VantleParameterChoice::getIndex() const noexcept
{
    return (int) std::nearbyint (value.load (std::memory_order_relaxed));
}

void VantleParameterChoice::makeCurrentValueDefault() noexcept
{
    defaultValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, getValue())));
}

juce::String VantleParameterChoice::getChoiceText (int index) const
{
    // juce::SpinLock is not re-entrant: calling this while holding choicesLock would wait forever.
    const juce::SpinLock::ScopedLockType lock (choicesLock);
    // The index can lie past the end once replaceChoices has brought a shorter list; the text is
    // then empty.
    return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
}

juce::StringArray VantleParameterChoice::getChoices() const
{
    const juce::SpinLock::ScopedLockType lock (choicesLock);
    // Returns a copy, so the caller can use the list after the lock is released.
    return choices;
}

void VantleParameterChoice::replaceChoices (const juce::StringArray& newChoices)
{
    const juce::SpinLock::ScopedLockType lock (choicesLock);
    choices = newChoices;
}

juce::String VantleParameterChoice::getText (float normalisedValue, int maximumLength) const
{
    const auto index = (int) range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    return valueToText (index, maximumLength);
}

float VantleParameterChoice::getValueForText (const juce::String& text) const
{
    // The range limits the result: -1 of five choices gives -0.25, raised to 0.
    return range.convertTo0to1 ((float) textToValue (text));
}

} // namespace vantle
