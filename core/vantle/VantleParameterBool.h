#pragma once

#include "core/vantle/VantleParameterFloat.h"

namespace vantle
{

/** An on/off host parameter with two labels and a 10 ms smoother. */
class VantleParameterBool : public juce::RangedAudioParameter
{
public:
    using ValueToText = std::function<juce::String (bool value, int maximumLength)>;
    using TextToValue = std::function<bool (const juce::String& text)>;

    /** labels[0] is the text for off, labels[1] the text for on. */
    VantleParameterBool (const juce::ParameterID& id, bool defaultValue, ParameterChangeCallback onChange, juce::StringArray labels);
    ~VantleParameterBool() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** Makes the current value the default (message thread, while the processor is being built). */
    void makeCurrentValueDefault() noexcept { defaultValue = getValue(); }

    /** On when the stored number is at least 0.5. */
    bool get() const noexcept { return value.load (std::memory_order_relaxed) >= 0.5f; }

    void takeSmootherTargets() noexcept { valueSmoother.take(); }
    void prepareSmoothers (double sampleRate) noexcept { valueSmoother.prepare (sampleRate); }

    SmootherHandover valueSmoother;

private:
    juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value { 0.0f };
    float defaultValue = 0.0f;
    juce::StringArray labels;
    ValueToText valueToText;
    TextToValue textToValue;
    ParameterChangeCallback changeCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleParameterBool)
};

} // namespace vantle
