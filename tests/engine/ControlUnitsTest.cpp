#include "core/MivexParameterTexts.h"
#include "engine/effects/EchoEffect.h"
#include "engine/sequencer/SequencerVoice.h"
#include "support/NoteNames.h"

#include <gtest/gtest.h>

namespace mivex
{
namespace
{
    using test::wholeNotesOfName;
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
