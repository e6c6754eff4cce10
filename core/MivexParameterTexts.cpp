/*
 * Converts normalised parameter values to display text and typed text back to normalised values.
 * The two rate pairs take a flag that picks a table of note lengths or a continuous scale, so both
 * directions need the same flag for a text to read back as the value it came from. Parsing cuts
 * out the leading number, settles its unit and then applies the inverse scale. The functions keep
 * no state besides two name lists built on first use.
 */
#include "core/MivexParameterTexts.h"

#include "core/vantle/LogMapping.h"
#include "core/vantle/ParameterRange.h"
#include "engine/ControlUnits.h"

#include <cmath>

namespace mivex::ParameterTexts
{
namespace
{
    namespace Units = ControlUnits;
    using vantle::leadingNumber;

    // Both directions of the free rate use these three limits; if only one direction changed, a
    // displayed rate would no longer parse back to its own value.
    constexpr float minRate = Units::slowestStepRate, maxRate = Units::fastestStepRate, centreRate = Units::centreStepRate;

    // The cast drops the fraction instead of rounding, so 166.65 gives "166".
    juce::String wholeNumber (float x) { return juce::String ((juce::int64) x); }

    int indexOfName (const juce::StringArray& names, const juce::String& text, int from)
    {
        // The whole text must match, ignoring case. The caller picks the fallback when -1 comes
        // back.
        for (int i = from; i < names.size(); ++i)
            if (text.equalsIgnoreCase (names[i]))
                return i;

        return -1;
    }

    // A typed frequency may carry the "kHz" that the rate text shows from 1 kHz on.
    double typedHertz (const juce::String& text)
    {
        const double x = leadingNumber (text);
        // A "k" in either case is enough, so "1.5k" and "1.5 kHz" both give 1500.
        return text.containsIgnoreCase ("k") ? x * 1000.0 : x;
    }

    // A typed delay time may be in seconds, as the text shows from 1 s on.
    double typedMilliseconds (const juce::String& text)
    {
        const double x = leadingNumber (text);
        // Lower-casing comes first because only lower-case letters are retained: "0.5 Sec" leaves
        // "sec" and gives 500, while "250ms" leaves "ms" and stays 250.
        const auto unit = text.trim().toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz");
        return (unit == "s" || unit == "sec" || unit == "secs" || unit == "seconds") ? x * 1000.0 : x;
    }
}

const juce::StringArray& sequencerNoteNames()
{
    static const juce::StringArray names (Units::sequencerNoteNames, Units::numSequencerNotes);
    return names;
}

const juce::StringArray& echoNoteNames()
{
    static const juce::StringArray names (Units::echoNoteNames, Units::numEchoNotes);
    return names;
}

juce::String sequencerRateToText (float v, bool hostSynced)
{
    if (hostSynced)
    {
        return sequencerNoteNames()[Units::sequencerNoteIndex (v)];
    }

    float f = vantle::denormaliseLogWithCentre (v, minRate, maxRate, centreRate);

    // The displayed rate has a floor, so anything at or below 0.1 shows as "0.100 Hz".
    if (f <= 0.1f)   f = 0.1f;
    // Decimals shrink as the rate grows: 0.25 shows "0.250 Hz", 12.5 shows "12.50 Hz" and 1500
    // shows "1.5 kHz".
    if (f < 1.0f)    return juce::String (f, 3) + " Hz";
    if (f < 100.0f)  return juce::String (f, 2) + " Hz";
    if (f < 1000.0f) return juce::String (f, 1) + " Hz";
    return juce::String (f / 1000.0f, 1) + " kHz";
}

float textToSequencerRate (const juce::String& text, bool hostSynced)
{
    if (! hostSynced)
        return vantle::normaliseLogWithCentre ((float) typedHertz (text), minRate, maxRate, centreRate);

    // Bar counts may be typed as bare numbers; they are tried before the note names.
    struct Alias { const char* a; const char* b; const char* c; int index; };
    // Each index is a position in the sequencer note table, so reordering that table means
    // changing these too. A bare "4" means four bars, index 4.
    static const Alias aliases[] = { { "64 BARS", "64", nullptr, 0 }, { "32 BARS", "32", nullptr, 1 },
                                     { "16 BARS", "16", nullptr, 2 }, { "8 BARS", "8", nullptr, 3 },
                                     { "4 BARS", "4", nullptr, 4 },   { "3 BARS", "3", nullptr, 5 },
                                     { "2 BARS", "2", nullptr, 6 },   { "1 BAR", "1/1", "1", 7 } };

    // Rows with two spellings are padded with nullptr, which is skipped before any comparison.
    for (auto& alias : aliases)
        for (auto* name : { alias.a, alias.b, alias.c })
            if (name != nullptr && text.equalsIgnoreCase (name))
                return Units::sequencerNoteValue (alias.index);

    // The aliases have already covered entries 0 to 7, so the search starts at 8.
    const int index = indexOfName (sequencerNoteNames(), text, 8);
    return Units::sequencerNoteValue (index >= 0 ? index : Units::sequencerNoteForUnknownText);
}

juce::String echoRateToText (float v, bool synced)
{
    if (synced)
        return echoNoteNames()[Units::echoNoteIndex (v)];

    const float t = Units::echoFreeSeconds (v);
    // 0.25 s shows "250ms" and 1.5 s shows "1.5sec".
    return t < 1.0f ? wholeNumber (t * 1000.0f) + "ms" : juce::String (t, 1) + "sec";
}

float textToEchoRate (const juce::String& text, bool synced)
{
    if (synced)
    {
        const int index = indexOfName (echoNoteNames(), text, 0);
        return Units::echoNoteValue (index >= 0 ? index : Units::echoNoteForUnknownText);
    }

    // The scale runs backwards, shorter delays giving higher values: 1 ms gives about 1, 1000 ms
    // gives 0. The factor is 1/999, the width of that span.
    return (float) ((1000.0 - typedMilliseconds (text)) * 0.001001001);
}

juce::String pulsePitchToText (float v)
{
    const float semitones = Units::pulsePitchSemitones (v);
    // Pitches within a hundredth of a semitone of zero show a plain "0 st" instead of "0.0 st".
    return std::abs (semitones) < 0.01f ? juce::String ("0 st") : juce::String (semitones, 1) + " st";
}

float textToPulsePitch (const juce::String& text)
{
    return juce::jlimit (0.0f, 1.0f, Units::pulsePitchValue ((float) leadingNumber (text)));
}

juce::String envelopeTimeToText (float v)
{
    return wholeNumber (v * Units::maxEnvelopeMs) + "ms";
}

float textToEnvelopeTime (const juce::String& text)
{
    // Clamping follows the division, so with the 500 ms range "250" gives 0.5 and "750" ends at 1.
    return juce::jlimit (0.0f, 1.0f, (float) (leadingNumber (text) / Units::maxEnvelopeMs));
}

juce::String preDelayToText (float v)
{
    return wholeNumber (v * Units::maxPreDelayMs) + " ms";
}

float textToPreDelay (const juce::String& text)
{
    return (float) (leadingNumber (text) / Units::maxPreDelayMs);
}

} // namespace mivex::ParameterTexts
