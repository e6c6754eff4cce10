/*
 * Keeps a continuous parameter in two atomics, the snapped value in its own units and the
 * normalised value as it was set, and converts between these and their texts. Both constructors
 * end in initialise, which goes through setValue; there a value is stored, posted to both
 * smoothers and reported to the change callback. The audio thread collects the posted targets
 * later, with takeSmootherTargets. Typed text returns through getValueForText, which looks for a
 * normalised value that getText shows the same way.
 */
#include "core/vantle/VantleParameterFloat.h"

#include "core/vantle/HostValue.h"

#include <cmath>

namespace vantle
{

// Names that differ in spaces alone give the same ID: "Low Cut" and "LowCut" both become "LowCut".
// The constructors pass the unstripped text on as the display name.
juce::ParameterID makeVantleParameterID (const juce::ParameterID& displayId)
{
    return { displayId.getParamID().removeCharacters (" "), displayId.getVersionHint() };
}

namespace
{
    // Multiplies by ten until the interval is whole: 0.25 becomes 2.5, then 25, which gives 2
    // places. The tolerance absorbs float error, and the cap of 7 ends the loop for intervals such
    // as 1/3.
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
        // places is captured by value because the lambda outlives the constructor. A maximumLength
        // of 0 leaves the text uncut, so valueShowing can compare whole texts.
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

// The stored values are filled in first because setValue reads getValue(). The callback fires
// twice during construction: with the snapped default converted back, then with what setValue
// stored.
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
    const float normalised = sanitiseNormalisedValue (newValue, getValue());
    normalisedSmoother.post (normalised);
    const float v = range.snapToLegalValue (range.convertFrom0to1 (normalised));
    value.exchange (v);
    // Kept unsnapped: on a linear range of 0 to 10 with interval 1, setting 0.52 stores 5 as the
    // value while getValue() returns 0.52.
    lastNormalisedValue.exchange (normalised);
    valueSmoother.post (v);

    if (changeCallback)
        changeCallback (getName (50), getValue());
}

void VantleParameterFloat::makeCurrentValueDefault() noexcept
{
    // Snapping applies here too: in the 0.52 example the default becomes 5, and getDefaultValue()
    // returns 0.5. defaultValue is no atomic, so no other thread may read it meanwhile.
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

    // "nan" or "inf" typed into a host's field reads as no change.
    if (! std::isfinite (v))
        return getValue();

    const float normalised = sanitiseNormalisedValue (range.convertTo0to1 (range.snapToLegalValue (v)), getValue());
    return valueShowing (text, normalised);
}

float VantleParameterFloat::valueShowing (const juce::String& text, float normalised) const
{
    // A text the parameter shows names a band of values; the parsed number can land a rounding
    // step outside it ("53%" read as 0.52999 shows "52%"). Widening steps on both sides find the
    // band's nearest value, so every shown text reads back to a value that shows it again.
    if (getText (normalised, 0) == text)
        return normalised;

    // The step doubles from 1.0e-7 to about 0.013, 18 widths in all, so a text that is not found
    // costs at most 36 more getText calls. At equal distance the higher candidate wins.
    for (float delta = 1.0e-7f; delta <= 0.02f; delta *= 2.0f)
        for (const float candidate : { normalised + delta, normalised - delta })
            if (candidate >= 0.0f && candidate <= 1.0f && getText (candidate, 0) == text)
                return candidate;

    return normalised;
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
