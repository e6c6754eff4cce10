#pragma once

#include "core/vantle/VantleParameterFloat.h"

namespace vantle
{

/** A host parameter holding one of a list of texts. */
class VantleParameterChoice : public juce::RangedAudioParameter
{
public:
    using ValueToText = std::function<juce::String (int index, int maximumLength)>;
    using TextToValue = std::function<int (const juce::String& text)>;

    VantleParameterChoice (const juce::ParameterID& id, float normalisedDefault, ParameterChangeCallback onChange,
                           juce::StringArray choices, bool automatable);
    ~VantleParameterChoice() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** The stored index rounded to the nearest integer (halves to even). */
    int getIndex() const noexcept;

    /** Makes the current value the default (message thread, while the processor is being built). */
    void makeCurrentValueDefault() noexcept;

    /** The text of one choice; empty for an index without one. */
    juce::String getChoiceText (int index) const;

    /** A copy of the list of choices. */
    juce::StringArray getChoices() const;

    /** Replaces the texts of the choices (after a sample-bank rescan); the range, fixed when the
        parameter was made, stays as it is, so indices beyond the new list have an empty text. */
    void replaceChoices (const juce::StringArray& newChoices);

private:
    // The texts may be replaced on the message thread while a host thread asks for one;
    // the audio thread never reads them.
    juce::SpinLock choicesLock;
    juce::StringArray choices;
    const int numChoices;                 // fixed when made, like the range

    juce::NormalisableRange<float> range;
    std::atomic<float> value { 0.0f };
    float defaultValue = 0.0f;
    ValueToText valueToText;
    TextToValue textToValue;
    ParameterChangeCallback changeCallback;
    bool automatable = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleParameterChoice)
};

} // namespace vantle
