#include "core/vantle/VantleParameterFloat.h"

#include <cmath>

namespace vantle
{

juce::ParameterID makeVantleParameterID (const juce::ParameterID& displayId)
{
    return { displayId.getParamID().removeCharacters (" "), displayId.getVersionHint() };
}

namespace
{
    int decimalPlacesForInterval (float interval)
    {
        if (interval == 0.0f)
            return 7;

        int places = 0;
        for (float i = interval; places < 7 && std::abs (i - std::round (i)) > 1.0e-6f; i *= 10.0f)
            ++places;

        return places;
    }
}

VantleParameterFloat::VantleParameterFloat (const juce::ParameterID& id, float normalisedDefault, ParameterChangeCallback onChange,
                                            ParameterRangeKind kind, float min, float max)
    : RangedAudioParameter (makeVantleParameterID (id), id.getParamID()),
      range (makeParameterRange (kind, min, max)),
      valueToText (makeKindValueToText (kind)),
      textToValue (makeKindTextToValue (kind)),
      changeCallback (std::move (onChange))
{
    initialise (normalisedDefault);
}

VantleParameterFloat::VantleParameterFloat (const juce::ParameterID& id, float normalisedDefault, const juce::NormalisableRange<float>& r,
                                            FloatValueToText toText, FloatTextToValue fromText, ParameterChangeCallback onChange)
    : RangedAudioParameter (makeVantleParameterID (id), id.getParamID()),
      range (r),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText)),
      changeCallback (std::move (onChange))
{
    if (! valueToText)
    {
        const int places = decimalPlacesForInterval (range.interval);
        valueToText = [places] (float v, float, int maximumLength)
        {
            auto text = juce::String (v, places);
            return maximumLength > 0 ? text.substring (0, maximumLength) : text;
        };
    }

    if (! textToValue)
        textToValue = [] (const juce::String& text) { return (float) text.getDoubleValue(); };

    initialise (normalisedDefault);
}

VantleParameterFloat::~VantleParameterFloat() = default;

void VantleParameterFloat::initialise (float normalisedDefault)
{
    defaultValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedDefault)));
    value.store (defaultValue);
    lastNormalisedValue.store (range.convertTo0to1 (defaultValue));

    if (changeCallback)
        changeCallback (getName (50), getValue());

    setValue (normalisedDefault);
}

float VantleParameterFloat::getValue() const
{
    return lastNormalisedValue.load (std::memory_order_relaxed);
}

void VantleParameterFloat::setValue (float newValue)
{
    normalisedSmoother.post (newValue);
    const float normalised = juce::jlimit (0.0f, 1.0f, newValue);
    const float v = range.snapToLegalValue (range.convertFrom0to1 (normalised));
    value.exchange (v);
    lastNormalisedValue.exchange (normalised);
    valueSmoother.post (v);

    if (changeCallback)
        changeCallback (getName (50), getValue());
}

void VantleParameterFloat::makeCurrentValueDefault() noexcept
{
    defaultValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, getValue())));
}

float VantleParameterFloat::getDefaultValue() const
{
    return range.convertTo0to1 (range.snapToLegalValue (defaultValue));
}

int VantleParameterFloat::getNumSteps() const
{
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String VantleParameterFloat::getText (float normalisedValue, int maximumLength) const
{
    const float v = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    return valueToText ? valueToText (v, normalisedValue, maximumLength) : juce::String (v);
}

float VantleParameterFloat::getValueForText (const juce::String& text) const
{
    const float v = textToValue ? textToValue (text) : (float) text.getDoubleValue();
    return range.convertTo0to1 (range.snapToLegalValue (v));
}

bool VantleParameterFloat::isMetaParameter() const
{
    return meta;
}

void VantleParameterFloat::takeSmootherTargets() noexcept
{
    valueSmoother.take();
    normalisedSmoother.take();
}

void VantleParameterFloat::prepareSmoothers (double sampleRate) noexcept
{
    valueSmoother.prepare (sampleRate);
    normalisedSmoother.prepare (sampleRate);
}

} // namespace vantle
