/*
 * Builds, for a parameter kind, the mapping between 0..1 and the parameter's own value, and the
 * functions that turn that value into text and back. The three switches share the same kind
 * numbers and belong together: text written for a kind is read by that kind's case in
 * makeKindTextToValue, so a new unit or sign in one needs a matching change in the other. The
 * helpers keep no state, and the text readers get their number through leadingNumber.
 */
#include "core/vantle/ParameterRange.h"

#include "core/vantle/LogMapping.h"

#include <cmath>

namespace vantle
{
namespace
{
    using Range = juce::NormalisableRange<float>;

    juce::String wholeNumber (double x) { return juce::String ((juce::int64) x); }    // cut towards zero
    juce::String decimals (double x, int places) { return juce::String (x, places); }

    // Powers in single precision, products and sums in double, as the ranges were always computed.
    Range powerRange (float min, float max, float exponent)
    {
        // The forward mapping raises v to the exponent and stretches it over the range; the
        // inverse undoes the stretch and takes the root. With 0..16 and exponent 2, v = 0.5 gives
        // 16 * 0.25 = 4, and 4 gives back the root of 0.25, 0.5. The inverse divides by end -
        // start, so the limits must differ.
        return Range (min, max,
                      [exponent] (float start, float end, float v)
                      {
                          return (float) ((double) start + ((double) end - (double) start) * (double) std::pow (v, exponent));
                      },
                      [exponent] (float start, float end, float x)
                      {
                          const auto t = (float) (((double) x - (double) start) / ((double) end - (double) start));
                          return std::pow (t, 1.0f / exponent);
                      });
    }

    Range kneeRange (float min, float max)
    {
        return Range (min, max,
                      [] (float start, float end, float v)
                      {
                          // A range that begins at 1 or above has no knee: equal steps of v
                          // multiply the value by equal factors, so 1..4 gives 2 at v = 0.5.
                          if (start >= 1.0f)
                              return start * std::pow (end / start, v);

                          // The halves meet at value 1 for v = 0.5, with a square curve below and
                          // a straight line above. With 0..4, v = 0.25 gives 0.5 * 0.5 = 0.25 and
                          // v = 0.75 gives 1 + 2 * 3 * 0.25 = 2.5.
                          if (end > 1.0f)
                          {
                              if (v <= 0.5f)
                              {
                                  const float base = start + 2.0f * (1.0f - start) * v;
                                  return base * base;
                              }

                              return 1.0f + 2.0f * (end - 1.0f) * (v - 0.5f);
                          }

                          const float base = start + (end - start) * v;
                          return base * base;
                      },
                      [] (float start, float end, float x)
                      {
                          if (start >= 1.0f)
                              return normaliseLog (x, start, end);

                          // Splits at value 1 because the forward mapping splits at v = 0.5; the
                          // two must change together. With 0..4, the value 2.5 gives 0.5 + 1.5 *
                          // 0.5 / 3 = 0.75. The start is below 1 here, so 1 - start is never zero.
                          if (end > 1.0f)
                          {
                              if (x <= 1.0f)
                                  return (std::sqrt (x) - start) * 0.5f / (1.0f - start);

                              return 0.5f + (x - 1.0f) * 0.5f / (end - 1.0f);
                          }

                          return (std::sqrt (x) - start) / (end - start);
                      });
    }

    Range logRange (float min, float max)
    {
        return Range (min, max,
                      [] (float start, float end, float v)
                      {
                          // Interpolates between the logarithms, so both limits must be above
                          // zero. With 20..20000, v = 0.5 gives the geometric mean, about 632.
                          return std::exp (std::log (start) + v * (std::log (end) - std::log (start)));
                      },
                      [] (float start, float end, float x) { return normaliseLog (x, start, end); });
    }

    Range identityRange (float start, float end)
    {
        return Range (start, end,
                      [] (float, float, float v) { return v; },
                      [] (float, float, float x) { return x; });
    }

    Range offsetRange()
    {
        // The factor 0.005 is 1 / 200, the inverse of the width: v = 0.75 gives 50, and (50 + 100)
        // * 0.005 gives 0.75 again.
        return Range (-100.0f, 100.0f,
                      [] (float, float, float v) { return v * 200.0f - 100.0f; },
                      [] (float, float, float x) { return (x + 100.0f) * 0.005f; });
    }

    juce::String decibelText (float v)
    {
        // Zero and below have no logarithm and take the floor of -100 directly; tiny gains are
        // raised to the same floor. A gain of 0.5 gives "-6.0 dB".
        const double db = v <= 0.0f ? -100.0 : std::max (20.0 * std::log10 ((double) v), -100.0);
        return decimals (db, 1) + " dB";
    }

    float decibelsToGain (const juce::String& text)
    {
        const double x = leadingNumber (text);
        // The floor of decibelText reads back as silence: -100 or less gives exactly 0, while -6
        // gives about 0.501.
        return x > -100.0 ? (float) std::pow (10.0, x * 0.05) : 0.0f;
    }

    juce::String frequencyText (float v)
    {
        // The tests run from the top, so the one for 0.1 must stay ahead of the one for 20.
        // Examples: 1500 gives "1.5kHz", 0.05 "0.050Hz", 5.5 "5.50Hz" and 440.7 "440Hz".
        if (v > 999.0f)  return decimals (v / 1000.0, 1) + "kHz";
        if (v < 0.1f)    return decimals (v, 3) + "Hz";
        if (v < 20.0f)   return decimals (v, 2) + "Hz";
        return wholeNumber (v) + "Hz";
    }
}

double leadingNumber (const juce::String& text)
{
    // Parsing stops at the first character that cannot belong to the number, so units need no
    // stripping: "50%" gives 50.
    return text.getDoubleValue();
}

juce::NormalisableRange<float> makeParameterRange (ParameterRangeKind kind, float min, float max)
{
    switch (kind)
    {
        case RangeKind::unit:
        case RangeKind::bipolarUnit:
        case RangeKind::width:           return identityRange (0.0f, 1.0f);
        case RangeKind::gain:            return kneeRange (min, max);
        case RangeKind::decibels:
        case RangeKind::frequency:       return logRange (min, max);
        case RangeKind::quartic:         return powerRange (min, max, 4.0f);
        case RangeKind::linear:          return powerRange (min, max, 1.0f);
        case RangeKind::square:          return powerRange (min, max, 2.0f);
        case RangeKind::pan:
        case RangeKind::bipolarHundred:  return offsetRange();
        case RangeKind::negativeRange:   return identityRange (-200.0f, 0.0f);
        // No conversion functions here: interval 0 means no snapping and skew 1 a straight line.
        // Unknown kind numbers end up here too.
        default:                         return Range (min, max, 0.0f, 1.0f);
    }
}

FloatValueToText makeKindValueToText (ParameterRangeKind kind)
{
    switch (kind)
    {
        case RangeKind::unit:
            return [] (float v, float, int) { return wholeNumber (v * 100.0f) + "%"; };

        case RangeKind::bipolarUnit:
            return [] (float v, float, int) -> juce::String
            {
                // The distance from 0.5 is doubled, so each side spans 100 percent: 0.75 gives
                // "+50%" and 0.25 gives "-50%".
                if (v > 0.5f) return "+" + wholeNumber ((v - 0.5f) * 2.0f * 100.0f) + "%";
                if (v < 0.5f) return "-" + wholeNumber ((1.0f - 2.0f * v) * 100.0f) + "%";
                return "off";
            };

        case RangeKind::gain:
            // Only an exact zero shows "-inf"; a gain just above it shows the floor, "-100.0 dB".
            return [] (float v, float, int) -> juce::String { return v == 0.0f ? juce::String ("-inf") : decibelText (v); };

        case RangeKind::decibels:
            return [] (float v, float, int) { return decibelText (v); };

        case RangeKind::frequency:
        case RangeKind::quartic:
            return [] (float v, float, int) { return frequencyText (v); };

        case RangeKind::linear:
            return [] (float v, float, int) { return (v > 0.0f ? "+" : "") + decimals (v, 1); };

        case RangeKind::square:
            return [] (float v, float, int) { return decimals (v, 1); };

        case RangeKind::pan:
            return [] (float v, float, int) -> juce::String
            {
                // The letter replaces the sign, hence the negation for the left side: -30 gives
                // "30L".
                if (v > 0.0f) return wholeNumber (v) + "R";
                if (v < 0.0f) return wholeNumber (-v) + "L";
                return "Center";
            };

        case RangeKind::width:
            return [] (float v, float, int) -> juce::String
            {
                if (v == 0.0f) return "mono";
                if (v == 0.5f) return "off";
                if (v == 1.0f) return "wide";
                return wholeNumber (v * 100.0f) + "%";
            };

        case RangeKind::bipolarHundred:
        case RangeKind::negativeRange:
            return [] (float v, float, int) -> juce::String
            {
                // Values within 0.001 of zero count as zero, so a small rounding remainder still
                // shows "off".
                if (v > 0.001f)  return "+" + wholeNumber (v);
                if (v < -0.001f) return wholeNumber (v);
                return "off";
            };

        default:
            return {};
    }
}

FloatTextToValue makeKindTextToValue (ParameterRangeKind kind)
{
    switch (kind)
    {
        case RangeKind::unit:
        case RangeKind::width:
            return [] (const juce::String& t) { return (float) (leadingNumber (t) / 100.0); };

        case RangeKind::bipolarUnit:
            return [] (const juce::String& t)
            {
                // The inverse of the signed percent text: "+50%" gives 0.5 + 0.25 = 0.75. The word
                // "off" holds no number, reads as 0 and so lands on 0.5.
                const auto x = (float) leadingNumber (t);
                if (x > 0.0f) return 0.5f + x / 100.0f * 0.5f;
                if (x < 0.0f) return 0.5f - (-x) / 100.0f * 0.5f;
                return 0.5f;
            };

        case RangeKind::gain:
        case RangeKind::decibels:
            return decibelsToGain;

        case RangeKind::frequency:
        case RangeKind::quartic:
            return [] (const juce::String& t)
            {
                const double x = leadingNumber (t);
                // The letter k decides the scale, as frequencyText writes it: "1.5kHz" gives 1500,
                // "440Hz" gives 440.
                return (float) (t.containsChar ('k') ? x * 1000.0 : x);
            };

        case RangeKind::linear:
        case RangeKind::square:
            return [] (const juce::String& t) { return (float) leadingNumber (t); };

        case RangeKind::pan:
            return [] (const juce::String& t)
            {
                const auto x = (float) leadingNumber (t);
                // The side is in the letter, not in a sign: "30L" gives -30, and "Center" has no
                // number and gives 0.
                return t.containsChar ('L') ? -x : x;
            };

        case RangeKind::bipolarHundred:
        case RangeKind::negativeRange:
            return [] (const juce::String& t)
            {
                const auto x = (float) leadingNumber (t);
                // The nudge away from zero makes up for the cut in wholeNumber: without it, a
                // typed 25 that returns from the 0..1 mapping as 24.99999 would show as "+24".
                if (x > 0.0f) return x + 0.0001f;
                if (x < 0.0f) return x - 0.0001f;
                return 0.0f;
            };

        default:
            // An empty function: callers must test it first, as calling an empty std::function
            // throws.
            return {};
    }
}

} // namespace vantle
