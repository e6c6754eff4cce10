#include "core/MivexParameterTexts.h"
#include "engine/effects/EchoEffect.h"
#include "engine/sequencer/SequencerVoice.h"

#include <gtest/gtest.h>

namespace mivex
{
namespace
{
    /** Whole notes of a note name, read from the name: "N BARS", "1 BAR", "1/N", "1/ND", "1/NT". */
    double wholeNotesOfName (const juce::String& name)
    {
        if (name.endsWith ("BARS") || name.endsWith ("BAR"))
            return (double) name.getIntValue();

        const double base = 1.0 / (double) name.fromFirstOccurrenceOf ("/", false, false).getIntValue();
        if (name.endsWithChar ('D')) return base * 1.5;
        if (name.endsWithChar ('T')) return base * 2.0 / 3.0;
        return base;
    }
}

// For every value of the knob, the note the text shows is the note the engine plays.
TEST (ControlUnits, SequencerRateTextAndStepLengthAgreeEverywhere)
{
    SequencerVoice voice;

    for (int i = 0; i <= 100000; ++i)
    {
        const float v = (float) i / 100000.0f;
        const auto shown = ParameterTexts::sequencerRateToText (v, true);
        ASSERT_DOUBLE_EQ (voice.sequencerRateToStepLength (v), wholeNotesOfName (shown)) << v << " shows " << shown;
    }
}

TEST (ControlUnits, EchoRateTextAndDelayTimeAgreeEverywhere)
{
    for (int i = 0; i <= 100000; ++i)
    {
        const float v = (float) i / 100000.0f;
        const auto shown = ParameterTexts::echoRateToText (v, true);

        // Beats at the echo's own 120.01 bpm; the stored triplet beats are shortened decimals.
        const double seconds = wholeNotesOfName (shown) * 4.0 * 60.0 / 120.01;
        ASSERT_NEAR (EchoEffect::delayTimeSeconds (v, true), seconds, 2.0e-3 * seconds) << v << " shows " << shown;
    }
}

// Every name typed reads back as itself, in both tables.
TEST (ControlUnits, TypedNamesReadBackAsThemselves)
{
    for (const auto& name : ParameterTexts::sequencerNoteNames())
        EXPECT_EQ (ParameterTexts::sequencerRateToText (ParameterTexts::textToSequencerRate (name, true), true), name);

    for (const auto& name : ParameterTexts::echoNoteNames())
        EXPECT_EQ (ParameterTexts::echoRateToText (ParameterTexts::textToEchoRate (name, true), true), name);
}

} // namespace mivex
