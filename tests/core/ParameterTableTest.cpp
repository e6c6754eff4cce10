/*
 * Pins down the processor's parameters as a host meets them: their order, ids, defaults and steps
 * first, then the conversion between normalised values and text in both directions. The table is
 * compared by index, so it must follow the processor's own parameter order. expectTexts and
 * expectParses look parameters up by id and compare value to text and text to value. The two rate
 * parameters change their units with a sync switch, so the tests set that switch before they
 * convert a rate.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    enum class Kind { onOff, number, choice };

    struct TableRow
    {
        const char* name;
        Kind kind;
        float normalisedDefault;
        int versionHint;
        bool automatable;
        // A positive count is compared with the parameter's steps; -1 leaves the count unchecked,
        // as for the pulse bank, and 0 marks the other kinds.
        int numChoices; // choice parameters only
    };

    // The host's parameter list, in order.
    const TableRow table[] = {
        { "Sequencer Enable", Kind::onOff, 0.0f, 1, true, 0 },
        { "Sequencer Sync", Kind::onOff, 0.0f, 1, true, 0 },
        { "Sequencer Pendulum", Kind::onOff, 0.0f, 1, true, 0 },
        { "Sequencer Rate", Kind::number, 0.5f, 1, true, 0 },
        { "Sequencer Volume", Kind::number, 0.5f, 1, true, 0 },
        { "Sequencer Length", Kind::choice, 1.0f, 1, true, 16 },
        { "Pattern", Kind::choice, 0.0f, 1, true, 8 },
        { "Sequencer Trigger", Kind::onOff, 0.0f, 1, true, 0 },
        { "Pulse Volume", Kind::number, 0.5f, 1, true, 0 },
        { "Noise Volume", Kind::number, 0.5f, 1, true, 0 },
        { "Pulse XFade", Kind::number, 0.0f, 1, true, 0 },
        { "Pulse Bank", Kind::choice, 0.0f, 1, false, -1 },
        { "Pulse Pitch", Kind::number, 0.5f, 1, true, 0 },
        { "Pulse Random Step", Kind::onOff, 0.0f, 1, true, 0 },
        { "Pulse Start", Kind::number, 0.0f, 1, true, 0 },
        { "Noise Clock", Kind::number, 1.0f, 1, true, 0 },
        { "Noise Attack", Kind::number, 0.0f, 1, true, 0 },
        { "Noise Decay", Kind::number, 0.5f, 1, true, 0 },
        { "Noise Envelope Shape", Kind::number, 0.5f, 1, true, 0 },
        { "Noise Envelope Legato", Kind::onOff, 1.0f, 1, true, 0 },
        { "Noise Random Step", Kind::onOff, 0.0f, 1, true, 0 },
        { "Pulse Random Cycle", Kind::onOff, 0.0f, 1, true, 0 },
        { "Noise Random Cycle", Kind::onOff, 0.0f, 1, true, 0 },
        { "Noise Tone", Kind::number, 0.5f, 1, true, 0 },
        { "Bypass", Kind::onOff, 1.0f, 1, true, 0 },
        { "Octave Frequency", Kind::choice, 0.0f, 1, false, 10 },
        { "Octave Enable", Kind::onOff, 0.0f, 2, true, 0 },
        { "Octave Mix", Kind::number, 1.0f, 1, true, 0 },
        { "Echo Rate", Kind::number, 0.5f, 1, true, 0 },
        { "Echo Feedback", Kind::number, 0.5f, 1, true, 0 },
        { "Echo Mix", Kind::number, 0.5f, 1, true, 0 },
        { "Echo Sync", Kind::onOff, 1.0f, 1, true, 0 },
        { "Echo Enable", Kind::onOff, 0.0f, 1, true, 0 },
        { "Spring PreDelay", Kind::number, 0.0f, 1, true, 0 },
        { "Spring Tone", Kind::number, 0.5f, 1, true, 0 },
        { "Spring Mix", Kind::number, 0.5f, 1, true, 0 },
        { "Spring Enable", Kind::onOff, 0.0f, 1, true, 0 },
        { "Phaser Rate", Kind::number, 0.5f, 2, true, 0 },
        { "Phaser Feedback", Kind::number, 0.5f, 2, true, 0 },
        { "Phaser Mix", Kind::number, 0.5f, 2, true, 0 },
        { "Phaser Enable", Kind::onOff, 0.0f, 2, true, 0 },
    };
}

TEST (ParameterTable, NamesIdsClassesDefaultsAndVersionHints)
{
    mivex::test::ProcessorHarness harness;
    const auto& parameters = harness.processor->getParameters();
    // A fatal check, because the loop below indexes the table by the parameter's position and
    // would run past its end if the processor had more.
    ASSERT_EQ (parameters.size(), (int) std::size (table));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.name);

        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getName (50), juce::String (row.name));
        // The id is the name without its spaces: "Spring PreDelay" gives SpringPreDelay. A name
        // changed without its id fails here.
        EXPECT_EQ (p->getParameterID(), juce::String (row.name).removeCharacters (" "));
        EXPECT_EQ (p->getVersionHint(), row.versionHint);
        EXPECT_EQ (p->isAutomatable(), row.automatable);
        EXPECT_NEAR (p->getDefaultValue(), row.normalisedDefault, 1.0e-6f);

        switch (row.kind)
        {
            case Kind::onOff:
                EXPECT_NE (dynamic_cast<vantle::VantleParameterBool*> (p), nullptr);
                EXPECT_EQ (p->getNumSteps(), 2);
                EXPECT_TRUE (p->isBoolean());
                break;

            case Kind::number:
                EXPECT_NE (dynamic_cast<vantle::VantleParameterFloat*> (p), nullptr);
                EXPECT_EQ (p->getNumSteps(), 0x7fffffff);
                break;

            case Kind::choice:
                EXPECT_NE (dynamic_cast<vantle::VantleParameterChoice*> (p), nullptr);
                if (row.numChoices > 0)
                {
                    EXPECT_EQ (p->getNumSteps(), row.numChoices);
                }
                EXPECT_TRUE (p->isDiscrete());
                break;
        }
    }
}

TEST (ParameterTable, PlainRangesOfTheKindParameters)
{
    mivex::test::ProcessorHarness harness;

    struct Row { const char* id; float start; float end; };
    // Plain units, before any scaling to the host's 0 to 1. The sequencer rate stays 0 to 1 even
    // here, since the same setting stands for Hz or a note name depending on the sync switch.
    const Row rows[] = {
        { "NoiseClock", 1.0f, 20000.0f },
        { "PhaserRate", 0.01f, 20.0f },
        { "PhaserFeedback", -100.0f, 100.0f },
        { "SequencerVolume", 0.0f, 1.0f },
        { "SequencerRate", 0.0f, 1.0f },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto* p = harness.parameter (row.id);
        ASSERT_NE (p, nullptr);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.start);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.end);
    }
}

namespace
{
    struct TextRow
    {
        const char* id;
        float normalised;
        const char* expected;
    };

    void expectTexts (mivex::test::ProcessorHarness& harness, std::initializer_list<TextRow> rows)
    {
        for (auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.id) + " at " + juce::String (row.normalised));
            auto* p = harness.parameter (row.id);
            // A fatal failure in a helper leaves only the helper: the remaining rows are skipped
            // and the calling test goes on.
            ASSERT_NE (p, nullptr);
            EXPECT_EQ (p->getText (row.normalised, 0), juce::String (row.expected));
        }
    }

    struct ParseRow
    {
        const char* id;
        const char* text;
        float expectedNormalised;
        // Allowed distance in normalised units; 0 asks for the exact value, as for clamped ends
        // and switches.
        float tolerance;
    };

    void expectParses (mivex::test::ProcessorHarness& harness, std::initializer_list<ParseRow> rows)
    {
        for (auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.id) + " typed " + row.text);
            auto* p = harness.parameter (row.id);
            ASSERT_NE (p, nullptr);
            EXPECT_NEAR (p->getValueForText (row.text), row.expectedNormalised, row.tolerance);
        }
    }

    // Inverse of a logarithmic 1 to 20000 Hz scale: 1 Hz gives 0, 20 kHz gives 1, and 440 Hz gives
    // ln 440 / ln 20000 = 0.615.
    float noiseClockNorm (float hz) { return std::log (hz) / std::log (20000.0f); }
}

TEST (ParameterTexts, FixedTexts)
{
    mivex::test::ProcessorHarness harness;

    // Pitch spans 72 semitones around 0, phaser feedback 0.75 is -100 + 0.75 x 200 = +50, and
    // phaser rate 0.5 is the geometric middle of 0.01 and 20, about 0.447, shown as 0.45Hz. A
    // volume of 0.999 shows 99%, so the percentage is cut off and not rounded.
    expectTexts (harness, {
        { "PulsePitch", 0.5f, "0 st" },
        { "PulsePitch", 1.0f, "36.0 st" },
        { "PulsePitch", 0.0f, "-36.0 st" },
        { "NoiseDecay", 0.5f, "250ms" },
        { "NoiseAttack", 0.0f, "0ms" },
        { "SpringPreDelay", 1.0f, "500 ms" },
        { "NoiseClock", 1.0f, "20.0kHz" },
        { "NoiseClock", noiseClockNorm (440.0f), "440Hz" },
        { "NoiseClock", noiseClockNorm (5.0f), "5.00Hz" },
        { "PhaserFeedback", 0.5f, "off" },
        { "PhaserFeedback", 0.75f, "+50" },
        { "PhaserFeedback", 0.4f, "-20" },
        { "PhaserRate", 0.5f, "0.45Hz" },
        { "SequencerVolume", 0.999f, "99%" },
        { "SequencerVolume", 0.5f, "50%" },
        { "SequencerLength", 1.0f, "16" },
        { "OctaveFrequency", 0.0f, "31.5" },
        { "SequencerSync", 1.0f, "HOST" },
        { "SequencerSync", 0.0f, "FREE" },
        { "SequencerTrigger", 1.0f, "SYNC" },
        { "EchoEnable", 0.7f, "on" },
    });

    // A typed "+12" is (12 + 36) / 72 = 0.667. Numbers beyond the range stop at its end, as 99
    // semitones and 900 ms do. A length of "7" is index 6 of 0 to 15, and "x" falls back to the
    // first length. A switch reads several words, or a 2, as on and an unknown word as off.
    expectParses (harness, {
        { "PulsePitch", "+12", 48.0f / 72.0f, 1.0e-4f },
        { "PulsePitch", "99", 1.0f, 0.0f },
        { "NoiseDecay", "125", 0.25f, 1.0e-6f },
        { "NoiseDecay", "900", 1.0f, 0.0f },
        { "SpringPreDelay", "250 ms", 0.5f, 1.0e-6f },
        { "NoiseClock", "2k", noiseClockNorm (2000.0f), 1.0e-5f },
        { "NoiseClock", "20.0kHz", 1.0f, 1.0e-6f },
        { "PhaserFeedback", "-20", (-20.0001f + 100.0f) * 0.005f, 1.0e-6f },
        { "SequencerLength", "7", 6.0f / 15.0f, 1.0e-6f },
        { "SequencerLength", "x", 0.0f, 0.0f },
        { "EchoEnable", "On", 1.0f, 0.0f },
        { "EchoEnable", "YES", 1.0f, 0.0f },
        { "EchoEnable", "Enabled", 1.0f, 0.0f },
        { "EchoEnable", "off", 0.0f, 0.0f },
        { "EchoEnable", "2", 1.0f, 0.0f },
        { "EchoEnable", "abc", 0.0f, 0.0f },
        // The labels read back as they are shown, whatever their case.
        { "SequencerSync", "HOST", 1.0f, 0.0f },
        { "SequencerSync", "free", 0.0f, 0.0f },
        { "SequencerTrigger", "SYNC", 1.0f, 0.0f },
    });
}

TEST (ParameterTexts, SequencerRateFollowsSync)
{
    mivex::test::ProcessorHarness harness;

    harness.setParameter ("SequencerSync", 1.0f);
    // Twenty-six note names lie 0.04 apart, so 0.48 is index 12 and 0.52 is index 13. The value
    // 0.5 falls halfway between the two and must show the lower one.
    expectTexts (harness, {
        { "SequencerRate", 0.48f, "1/2T" },
        { "SequencerRate", 0.5f, "1/2T" },
        { "SequencerRate", 0.52f, "1/4" },
        { "SequencerRate", 0.0f, "64 BARS" },
        { "SequencerRate", 1.0f, "1/64" },
    });
    // A bare "16" means 16 bars (index 2, 0.08), not a sixteenth note. Unknown text gives 0.64,
    // index 16, the 1/8 note.
    expectParses (harness, {
        { "SequencerRate", "1/4", 0.52f, 1.0e-6f },
        { "SequencerRate", "16", 0.08f, 1.0e-6f },
        { "SequencerRate", "64 bars", 0.0f, 0.0f },
        { "SequencerRate", "1 bar", 0.28f, 1.0e-6f },
        { "SequencerRate", "xyz", 0.64f, 1.0e-6f },
    });

    harness.setParameter ("SequencerSync", 0.0f);
    // Free running, the middle is 20 Hz, neither the linear middle of 1 to 5000 Hz nor the
    // geometric one near 71, so the scale is bent to pass through that point.
    expectTexts (harness, {
        { "SequencerRate", 0.0f, "1.00 Hz" },
        { "SequencerRate", 0.5f, "20.00 Hz" },
        { "SequencerRate", 1.0f, "5.0 kHz" },
    });
    expectParses (harness, {
        { "SequencerRate", "20", 0.5f, 1.0e-5f },
        { "SequencerRate", "5.0 kHz", 1.0f, 1.0e-6f },
        { "SequencerRate", "1.00 Hz", 0.0f, 1.0e-6f },
    });
}

TEST (ParameterTexts, EchoRateFollowsEchoSync)
{
    mivex::test::ProcessorHarness harness;

    harness.setParameter ("EchoSync", 1.0f);
    // The echo has its own name list in steps of 0.05: 0.5 is index 10, and 1/16 at 0.65 is index
    // 13. Unknown text lands on 0.5, the 1/8 note.
    expectTexts (harness, {
        { "EchoRate", 1.0f, "1/64T" },
        { "EchoRate", 0.0f, "2 BARS" },
        { "EchoRate", 0.5f, "1/8" },
    });
    expectParses (harness, {
        { "EchoRate", "2 bars", 0.0f, 0.0f },
        { "EchoRate", "no such length", 0.5f, 1.0e-6f },
        { "EchoRate", "1/16", 0.65f, 1.0e-6f },
    });

    harness.setParameter ("EchoSync", 0.0f);
    // The scale runs backwards: 0 is the longest time and 1 the shortest.
    expectTexts (harness, {
        { "EchoRate", 0.0f, "1.0sec" },
        { "EchoRate", 0.5f, "500ms" },
        { "EchoRate", 1.0f, "0ms" },
    });
    // The expected values follow 1 - (ms - 1) / 999: 250 ms gives 1 - 249 / 999 = 0.75075, and
    // 1000 ms gives 0.
    expectParses (harness, {
        { "EchoRate", "250", 0.75075f, 1.0e-5f },
        { "EchoRate", "1.0sec", 0.0f, 1.0e-6f },
        { "EchoRate", "500ms", 0.5005f, 1.0e-5f },
    });
}

// Whatever a text shows must read back: note names to the same name, numbers to within the
// precision the text shows (a kHz or seconds text read as Hz or ms would land far away).
TEST (ParameterTexts, EveryShownTextReadsBack)
{
    mivex::test::ProcessorHarness harness;

    // A null syncId means that no switch is set for the case; a negative tolerance marks a list of
    // note names, compared as text.
    struct Case { const char* id; const char* syncId; float syncValue; float tolerance; };
    // Tolerances follow the digits shown: 1 per cent of volume is 0.01, one of the 200 feedback
    // units is 0.005, and 1 ms of the 500 ms pre-delay is 0.002, each with a little room for
    // rounding.
    const Case cases[] = {
        { "SequencerRate", "SequencerSync", 0.0f, 0.006f },
        { "SequencerRate", "SequencerSync", 1.0f, -1.0f },
        { "EchoRate", "EchoSync", 0.0f, 0.0011f },
        { "EchoRate", "EchoSync", 1.0f, -1.0f },
        { "PulsePitch", nullptr, 0.0f, 0.001f },
        { "NoiseAttack", nullptr, 0.0f, 0.0021f },
        { "SpringPreDelay", nullptr, 0.0f, 0.0021f },
        { "NoiseClock", nullptr, 0.0f, 0.006f },
        { "PhaserRate", nullptr, 0.0f, 0.006f },
        { "SequencerVolume", nullptr, 0.0f, 0.0101f },
        { "PhaserFeedback", nullptr, 0.0f, 0.0051f },
    };

    for (auto& c : cases)
    {
        if (c.syncId != nullptr)
            harness.setParameter (c.syncId, c.syncValue);

        auto* p = harness.parameter (c.id);
        ASSERT_NE (p, nullptr);

        for (int i = 0; i <= 400; ++i)
        {
            const float v = (float) i / 400.0f;
            const auto text = p->getText (v, 0);
            SCOPED_TRACE (juce::String (c.id) + " " + text);

            // Many values share one note name, so the value itself cannot come back; what must
            // survive is the name after reading and showing it again.
            if (c.tolerance < 0.0f)
                EXPECT_EQ (p->getText (p->getValueForText (text), 0), text);
            else
                EXPECT_NEAR (p->getValueForText (text), v, c.tolerance);
        }
    }
}
