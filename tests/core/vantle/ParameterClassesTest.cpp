/*
 * Checks the float, on/off and choice parameters, the range kinds that shape their values and
 * texts, and the logarithmic maps with a centre. A float parameter takes a normalised value, maps
 * it to a plain one by its kind, and leaves a pending target for its smoothers. That target
 * crosses threads in steps: setValue() stores it from any thread, takeSmootherTargets() collects
 * it on the audio thread once per block, and next() then moves one sample closer. Much of the
 * checking runs through tables whose rows hold an input and the result worked out by hand.
 */
#include "core/vantle/LogMapping.h"
#include "core/vantle/VantleParameterBool.h"
#include "core/vantle/VantleParameterChoice.h"
#include "core/vantle/VantleParameterFloat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace vantle;

TEST (ParameterClasses, IdIsTheNameWithoutSpaces)
{
    VantleParameterFloat p ({ "Sequencer Rate", 2 }, 0.5f, {}, RangeKind::unit, 0.0f, 1.0f);
    EXPECT_EQ (p.getParameterID(), "SequencerRate");
    EXPECT_EQ (p.getName (50), "Sequencer Rate");
    EXPECT_EQ (p.getVersionHint(), 2);
}

TEST (ParameterClasses, LogKindDefaultAndClamping)
{
    int calls = 0;
    VantleParameterFloat p ({ "Clock", 1 }, 0.5f, [&] (const juce::String&, float) { ++calls; }, RangeKind::frequency, 1.0f, 20000.0f);

    // Half way along a logarithmic range lies the geometric mean of its limits, about 141.42 here,
    // and not the arithmetic mean near 10000.
    EXPECT_NEAR (p.get(), std::sqrt (20000.0f), 0.01f);   // 1 x 20000^0.5
    EXPECT_NEAR (p.getValue(), 0.5f, 1.0e-5f);
    EXPECT_EQ (calls, 2); // once for the default, once by the constructor's own setValue

    // The 1.3 is cut to 1 for the stored value and for the smoother target alike; otherwise the
    // smoothed value would run past the end of the range.
    p.setValue (1.3f);
    EXPECT_FLOAT_EQ (p.get(), 20000.0f);
    EXPECT_FLOAT_EQ (p.normalisedSmoother.pendingTarget.load(), 1.0f);   // clamped as the value is
    EXPECT_EQ (calls, 3);
}

TEST (ParameterClasses, RangeKindsMapBothWays)
{
    // v is the normalised input and expected the plain value. Kinds with built-in limits, such as
    // unit and pan, are given 0, 0 for min and max.
    struct Row { ParameterRangeKind kind; float min, max, v, expected; };
    // The decibels row is 1 x 100^0.5 = 10, and pan spans -100..100, so 0.25 gives -50. The gain
    // rows cover three shapes: from 0 to 4 the curve is a square up to v = 0.5 and a straight line
    // above it, the two meeting at gain 1; from 0 to 1 it is a square throughout; from 2 to 8 it
    // is logarithmic.
    const Row rows[] = {
        { RangeKind::unit, 0, 0, 0.25f, 0.25f },
        { RangeKind::decibels, 1, 100, 0.5f, 10.0f },
        { RangeKind::quartic, 10, 20, 0.5f, 10.0f + 10.0f * 0.0625f },
        { RangeKind::linear, -2, 2, 0.75f, 1.0f },
        { RangeKind::square, 0, 4, 0.5f, 1.0f },
        { RangeKind::pan, 0, 0, 0.25f, -50.0f },
        { RangeKind::bipolarHundred, 0, 0, 0.75f, 50.0f },
        { RangeKind::gain, 0, 4, 0.25f, 0.25f },    // (0 + 2 x 1 x 0.25)^2
        { RangeKind::gain, 0, 4, 0.75f, 2.5f },     // 1 + 2 x 3 x 0.25
        { RangeKind::gain, 0, 1, 0.5f, 0.25f },     // (0.5)^2
        { RangeKind::gain, 2, 8, 0.5f, 4.0f },      // 2 x 4^0.5
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE ("kind " + juce::String (row.kind) + " v " + juce::String (row.v));
        const auto range = makeParameterRange (row.kind, row.min, row.max);
        // Each direction is held against the expected number on its own. A mere round trip would
        // also pass if both maps shared the same mistake.
        EXPECT_NEAR (range.convertFrom0to1 (row.v), row.expected, 1.0e-4f);
        EXPECT_NEAR (range.convertTo0to1 (row.expected), row.v, 1.0e-4f);
    }
}

TEST (ParameterClasses, KindTexts)
{
    struct Row { ParameterRangeKind kind; float value; const char* text; };
    // Percentages are cut and not rounded, so 0.999 shows as 99%. For bipolarUnit the centre 0.5
    // counts as zero: 0.75 gives (0.75 - 0.5) x 200 = +50%. Gains are shown as 20 log10 of the
    // value, so 0.1 becomes -20.0 dB, and bipolarHundred already shows "off" at 0.0005.
    const Row rows[] = {
        { RangeKind::unit, 0.999f, "99%" },
        { RangeKind::bipolarUnit, 0.75f, "+50%" },
        { RangeKind::bipolarUnit, 0.25f, "-50%" },
        { RangeKind::bipolarUnit, 0.5f, "off" },
        { RangeKind::gain, 0.0f, "-inf" },
        { RangeKind::gain, 1.0f, "0.0 dB" },
        { RangeKind::decibels, 0.1f, "-20.0 dB" },
        { RangeKind::frequency, 0.05f, "0.050Hz" },
        { RangeKind::frequency, 1500.0f, "1.5kHz" },
        { RangeKind::linear, 1.25f, "+1.2" },
        { RangeKind::linear, -1.0f, "-1.0" },
        { RangeKind::square, 2.0f, "2.0" },
        { RangeKind::pan, 30.0f, "30R" },
        { RangeKind::pan, -30.0f, "30L" },
        { RangeKind::pan, 0.0f, "Center" },
        { RangeKind::width, 0.0f, "mono" },
        { RangeKind::width, 0.5f, "off" },
        { RangeKind::width, 1.0f, "wide" },
        { RangeKind::width, 0.3f, "30%" },
        { RangeKind::bipolarHundred, 0.0005f, "off" },
        { RangeKind::bipolarHundred, -20.0f, "-20" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (makeKindValueToText (row.kind) (row.value, 0.0f, 0), juce::String (row.text));
    }

    struct ParseRow { ParameterRangeKind kind; const char* text; float value; };
    // Texts may come without their unit. "-20" as a gain is 10^(-20/20) = 0.1, the "k" multiplies
    // by 1000 and the "L" makes the pan negative. For bipolarHundred a typed 20 comes back as
    // 20.0001, while 0 stays exactly 0.
    const ParseRow parses[] = {
        { RangeKind::unit, "42", 0.42f },
        { RangeKind::bipolarUnit, "50", 0.75f },
        { RangeKind::bipolarUnit, "-50", 0.25f },
        { RangeKind::gain, "-20", 0.1f },
        { RangeKind::gain, "-100", 0.0f },
        { RangeKind::frequency, "2k", 2000.0f },
        { RangeKind::pan, "30L", -30.0f },
        { RangeKind::bipolarHundred, "0", 0.0f },
        { RangeKind::bipolarHundred, "20", 20.0001f },
    };

    for (auto& row : parses)
    {
        SCOPED_TRACE (row.text);
        EXPECT_NEAR (makeKindTextToValue (row.kind) (row.text), row.value, 1.0e-5f);
    }
}

TEST (ParameterClasses, OnOffStoresTheNumberItIsGiven)
{
    VantleParameterBool p ({ "Echo Enable", 1 }, false, {}, { "off", "on" });
    // The parameter keeps 0.7 as it is, so a host reads back what it wrote; only get() and the
    // text reduce it to on or off.
    p.setValue (0.7f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.7f);
    EXPECT_TRUE (p.get());
    EXPECT_EQ (p.getText (p.getValue(), 0), "on");
    EXPECT_EQ (p.getNumSteps(), 2);
}

TEST (ParameterClasses, ChoiceIndexAndTexts)
{
    juce::StringArray texts;
    for (int i = 1; i <= 16; ++i)
        texts.add (juce::String (i));

    // The default is normalised as well: 1.0 selects the last of the 16 texts, which is index 15.
    VantleParameterChoice p ({ "Sequencer Length", 1 }, 1.0f, {}, texts, true);
    EXPECT_EQ (p.getIndex(), 15);
    EXPECT_EQ (p.getText (p.getValue(), 0), "16");
    // "7" is the text at index 6, and 16 texts span 15 intervals, hence 6/15 = 0.4. A text that
    // matches no entry falls back to 0, the first one.
    EXPECT_NEAR (p.getValueForText ("7"), 6.0f / 15.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (p.getValueForText ("x"), 0.0f);
    EXPECT_EQ (p.getNumSteps(), 16);

    p.setValue (0.5f); // 7.5 rounds to the nearest index
    EXPECT_EQ (p.getIndex(), 8);
}

TEST (ParameterClasses, SmoothersReachTargetsAtTheHostRate)
{
    VantleParameterFloat p ({ "Mix", 1 }, 0.0f, {}, RangeKind::unit, 0.0f, 1.0f);
    p.prepareSmoothers (48000.0);

    auto& smoother = p.valueSmoother.smoother;
    EXPECT_FLOAT_EQ (smoother.next(), 0.0f);

    p.setValue (1.0f);            // any thread
    p.takeSmootherTargets();      // audio thread, once per block

    // The glide lasts 480 samples, which is 10 ms at 48000 Hz. These 479 calls must all stay below
    // the target, so arriving even one sample early fails.
    for (int i = 1; i < 480; ++i)
    {
        const float v = smoother.next();
        ASSERT_LT (v, 1.0f) << "sample " << i;
    }

    EXPECT_FLOAT_EQ (smoother.next(), 1.0f);   // exactly on call 480
    EXPECT_FLOAT_EQ (smoother.next(), 1.0f);
}

TEST (ParameterClasses, ValuesSetFromAnotherThreadReachTheAudioSmootherWithoutRaces)
{
    VantleParameterFloat p ({ "Volume", 1 }, 0.0f, {}, RangeKind::unit, 0.0f, 1.0f);
    p.prepareSmoothers (48000.0);

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        for (int i = 0; i <= 1000; ++i)
            p.setValue ((float) i / 1000.0f);
        // Set after the last setValue(), so a reader that sees true can also count on the final
        // target being there.
        done = true;
    });

    float last = 0.0f;
    // The deadline turns a stuck writer into a failed test instead of an endless loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! done.load())
    {
        if (std::chrono::steady_clock::now() > giveUp)
        {
            // ADD_FAILURE records the failure without returning, so the break still leads to the
            // join() below.
            ADD_FAILURE() << "the writer did not set its 1001 values in 30 s";
            break;
        }
        p.takeSmootherTargets();
        last = p.valueSmoother.smoother.next();
        // All written values lie in 0..1, so no glide from one to another may leave that range.
        ASSERT_GE (last, 0.0f);
        ASSERT_LE (last, 1.0f);
    }

    writer.join();
    // The last target may have arrived after the loop last collected one. Collecting it here and
    // running a full glide of 480 samples must end on exactly that value.
    p.takeSmootherTargets();
    for (int i = 0; i < 480; ++i)
        last = p.valueSmoother.smoother.next();

    EXPECT_FLOAT_EQ (last, 1.0f);
}

TEST (LogMapping, CentredMapsAndTheirInverse)
{
    EXPECT_NEAR (denormaliseLogWithCentre (0.5f, 1.0f, 5000.0f, 20.0f), 20.0f, 1.0e-3f);
    EXPECT_NEAR (normaliseLogWithCentre (20.0f, 1.0f, 5000.0f, 20.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (denormaliseLogWithCentre (0.0f, 1.0f, 5000.0f, 20.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (denormaliseLogWithCentre (1.0f, 1.0f, 5000.0f, 20.0f), 5000.0f, 0.05f);
    EXPECT_NEAR (normaliseLog (20000.0f, 1.0f, 20000.0f), 1.0f, 1.0e-6f);
    // Zero and negative numbers have no logarithm, so they map to the bottom of the range.
    EXPECT_EQ (normaliseLog (0.0f, 1.0f, 20000.0f), 0.0f);
    EXPECT_EQ (normaliseLog (-3.0f, 1.0f, 20000.0f), 0.0f);

    // Independent closed form: e = ln(ln(c/min)/L)/ln 0.5, f = min exp(v^e L).
    const double L = std::log (5000.0), e = std::log (std::log (20.0) / L) / std::log (0.5);
    // At v = 0.5 the formula gives 0.5^e = ln 20 / L and so f = exp(ln 20) = 20, the centre. The
    // four values here lie on both sides of it.
    for (float v : { 0.1f, 0.3f, 0.7f, 0.9f })
    {
        const double expected = std::exp (std::pow ((double) v, e) * L);
        // The tolerance grows with the result, because the values run from 1 to 5000.
        EXPECT_NEAR (denormaliseLogWithCentre (v, 1.0f, 5000.0f, 20.0f), expected, expected * 1.0e-5);
        EXPECT_NEAR (normaliseLogWithCentre ((float) expected, 1.0f, 5000.0f, 20.0f), v, 1.0e-5f);
    }

    // Out-of-range inputs are clamped.
    EXPECT_NEAR (normaliseLogWithCentre (99999.0f, 1.0f, 5000.0f, 20.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (denormaliseLogWithCentre (-1.0f, 1.0f, 5000.0f, 20.0f), 1.0f, 1.0e-6f);
}

TEST (ParameterClasses, NormalisedValueReadsBackExactlyOnCurvedRanges)
{
    struct Row { ParameterRangeKind kind; float min, max; };
    const Row rows[] = { { RangeKind::bipolarHundred, 0, 0 }, { RangeKind::frequency, 0.01f, 20.0f },
                         { RangeKind::frequency, 1.0f, 20000.0f }, { RangeKind::quartic, 10, 500 } };

    for (auto& row : rows)
    {
        VantleParameterFloat p ({ "Curved", 1 }, 0.5f, {}, row.kind, row.min, row.max);

        // A value saved and set again, as a host state does it, comes back bit for bit.
        for (int i = 0; i <= 1000; ++i)
        {
            const float v = (float) i / 1000.0f;
            p.setValue (v);
            // An exact comparison: going from the plain value back through a curve would bring
            // rounding errors, so the parameter has to return the very number it was given.
            ASSERT_EQ (p.getValue(), v) << "kind " << row.kind;
            p.setValue ((float) (double) p.getValue());
            ASSERT_EQ (p.getValue(), v) << "kind " << row.kind;
        }
    }
}
