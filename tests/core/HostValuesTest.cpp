// Values a careless or hostile host hands over: numbers that are no number, infinities, values
// far outside 0..1, and sample rates the units cannot run at. None may crash or hang the audio
// thread, and none may leave the output non-finite once the parameters are set back.
#include "core/vantle/HostValue.h"
#include "engine/effects/OutputStage.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace mivex::test;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

bool isFinite (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

TEST (HostValues, EveryValueIsSanitisedInOnePlace)
{
    struct Row { float incoming, previous, expected; };
    const Row rows[] = {
        { nan, 0.3f, 0.3f }, { inf, 0.3f, 0.3f }, { -inf, 0.3f, 0.3f },
        { 1.0e30f, 0.3f, 1.0f }, { -1.0e30f, 0.3f, 0.0f }, { 1.3f, 0.3f, 1.0f }, { -0.2f, 0.3f, 0.0f },
        { 0.4f, 0.3f, 0.4f }, { nan, nan, 0.0f }, { nan, 7.0f, 1.0f },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::sanitiseNormalisedValue (row.incoming, row.previous), row.expected) << row.incoming;
}

// Whatever a host sets, every parameter class keeps a finite value in 0..1 and points its
// smoothers at one.
TEST (HostValues, NoParameterTakesAValueThatIsNoNumber)
{
    ProcessorHarness harness;

    for (auto* parameter : harness.processor->getParameters())
    {
        parameter->setValue (0.25f);
        const float before = parameter->getValue();

        for (const float hostile : { nan, inf, -inf, 1.0e30f, -1.0e30f })
        {
            parameter->setValue (hostile);
            const float after = parameter->getValue();
            SCOPED_TRACE (parameter->getName (50) + " " + juce::String (hostile));

            ASSERT_TRUE (std::isfinite (after));
            EXPECT_GE (after, 0.0f);
            EXPECT_LE (after, 1.0f);

            if (! std::isfinite (hostile))
            {
                EXPECT_EQ (after, before);
            }

            if (auto* f = dynamic_cast<vantle::VantleParameterFloat*> (parameter))
            {
                EXPECT_TRUE (std::isfinite (f->get()));
                EXPECT_TRUE (std::isfinite (f->valueSmoother.pendingTarget.load()));
                EXPECT_TRUE (std::isfinite (f->normalisedSmoother.pendingTarget.load()));
            }

            parameter->setValue (0.25f);
        }

        EXPECT_TRUE (std::isfinite (parameter->getValueForText ("nan")));
        EXPECT_TRUE (std::isfinite (parameter->getValueForText ("inf")));
    }
}

// NaN on Pulse XFade, Pitch or Start was cast to an index on the audio thread; NaN or 1e30 on a
// volume, Noise Tone or an Enable left the output non-finite for good.
TEST (HostValues, HostileValuesNeverPoisonTheOutput)
{
    const char* ids[] = { "PulseXFade", "PulsePitch", "PulseStart", "SequencerVolume", "PulseVolume", "NoiseVolume",
                          "NoiseTone", "NoiseClock", "EchoEnable", "EchoMix", "EchoFeedback", "OctaveEnable", "PhaserEnable",
                          "PhaserFeedback", "SpringEnable", "SpringMix", "SequencerRate" };

    for (const auto* id : ids)
    {
        for (const float hostile : { nan, inf, 1.0e30f, -1.0e30f })
        {
            ProcessorHarness harness;
            harness.setParameter ("SequencerEnable", 1.0f);
            harness.renderBlock (256);

            // Straight into setValue, as JUCE's VST2 wrapper and the AAX stand-in pass it on.
            harness.parameter (id)->setValue (hostile);
            harness.processor->parametersChanged.store (true);

            for (int block = 0; block < 8; ++block)
                ASSERT_TRUE (isFinite (harness.renderBlock (256), 256)) << id << " " << hostile << " block " << block;

            for (auto* parameter : harness.processor->getParameters())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

            for (int block = 0; block < 8; ++block)
                ASSERT_TRUE (isFinite (harness.renderBlock (256), 256)) << id << " " << hostile << " after the reset";
        }
    }
}

// A unit that holds a value that is no number (from anywhere) is cleared at the next block
// instead of keeping it for good.
TEST (HostValues, AUnitHoldingNoNumberIsClearedAtTheNextBlock)
{
    ProcessorHarness harness;
    harness.setParameter ("SequencerEnable", 1.0f);
    harness.setParameter ("EchoEnable", 1.0f);
    harness.setParameter ("EchoFeedback", 0.9f);
    harness.renderBlock (256);

    float left = nan, right = inf;
    harness.processor->modulatedDelay.processSample (left, right);
    harness.processor->voice.pulseHighPass.reset();

    bool recovered = false;
    for (int block = 0; block < 4 && ! recovered; ++block)
        recovered = isFinite (harness.renderBlock (256), 256);

    EXPECT_TRUE (recovered);
    for (int block = 0; block < 16; ++block)
        ASSERT_TRUE (isFinite (harness.renderBlock (256), 256)) << block;
}

TEST (HostValues, SampleRatesOutsideTheSupportedRangeGiveSilenceAndNoHang)
{
    for (const double rate : { 0.5, 1.0, 100.0, 7999.0, 1.0e7, (double) inf })
    {
        ProcessorHarness harness;
        harness.setParameter ("SequencerEnable", 1.0f);
        harness.processor->prepareToPlay (rate, 256);
        EXPECT_TRUE (harness.processor->unsupportedSampleRate.load()) << rate;

        const auto& out = harness.renderBlock (256);
        EXPECT_EQ (out.getMagnitude (0, 256), 0.0f) << rate;

        harness.processor->prepareToPlay (48000.0, 256);
        EXPECT_FALSE (harness.processor->unsupportedSampleRate.load());
        ASSERT_TRUE (isFinite (harness.renderBlock (256), 256));
    }

    EXPECT_TRUE (vantle::VantleProcessor::supportsSampleRate (44100.0));
    EXPECT_TRUE (vantle::VantleProcessor::supportsSampleRate (768000.0));
    EXPECT_FALSE (vantle::VantleProcessor::supportsSampleRate (nan));
}

// x squared overflowed single precision beyond about 1.8e19: the curve gave NaN where it
// should give its limit, 0.821226666969744 / 0.814642734961073.
TEST (HostValues, TheOutputStageSaturatesHugeAndInfiniteInputs)
{
    const float limit = (float) (0.821226666969744 / 0.814642734961073);

    struct Row { float x, expected; };
    const Row rows[] = {
        { 2.0e19f, limit }, { -2.0e19f, -limit }, { 3.0e38f, limit }, { inf, limit }, { -inf, -limit }, { nan, 0.0f },
        { 1.0e12f, limit }, { 1.0e13f, limit },
    };

    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (mivex::saturateSample (row.x), row.expected) << row.x;

    // Continuous where the large-input branch takes over.
    EXPECT_NEAR (mivex::saturateSample (0.99e12f), limit, 1.0e-6f);
    EXPECT_NEAR (mivex::saturateSample (100.0f), 1.00674f, 1.0e-5f);
}

} // namespace
