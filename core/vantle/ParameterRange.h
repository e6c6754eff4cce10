#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vantle
{

/** Selects the range and the value-text family of a float parameter. */
using ParameterRangeKind = int;

namespace RangeKind
{
    enum : ParameterRangeKind
    {
        unit = 0,          // 0..1, percent text
        bipolarUnit = 1,   // 0..1 around 0.5, signed percent
        gain = 2,          // knee at 1, dB text
        decibels = 3,      // logarithmic, dB text
        frequency = 4,     // logarithmic, Hz/kHz text
        quartic = 5,       // v^4, Hz/kHz text
        linear = 6,        // signed decimal text
        square = 7,        // v^2, decimal text
        pan = 8,           // -100..100, L/R text
        width = 9,         // 0..1, mono/off/wide text
        bipolarHundred = 10, // -100..100, signed whole text
        negativeRange = 11,  // -200..0
        plainLinear = 12   // the range's own linear mapping, no texts
    };
}

using FloatValueToText = std::function<juce::String (float value, float normalisedValue, int maximumLength)>;
using FloatTextToValue = std::function<float (const juce::String& text)>;

/** The range of a parameter kind; min and max are ignored by the kinds with a fixed range. */
juce::NormalisableRange<float> makeParameterRange (ParameterRangeKind kind, float min, float max);

/** The value-to-text function that comes with a kind (empty for kinds 12 and above). */
FloatValueToText makeKindValueToText (ParameterRangeKind kind);

/** The text-to-value function that comes with a kind (empty for kinds 12 and above). */
FloatTextToValue makeKindTextToValue (ParameterRangeKind kind);

/** The number at the start of a text, 0 when there is none. */
double leadingNumber (const juce::String& text);

} // namespace vantle
