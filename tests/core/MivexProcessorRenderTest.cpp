/*
 * Tests the output stage on bare samples, then the processor's whole block render through
 * ProcessorHarness. Several block tests set parameters, render a block so that they take effect,
 * and only then measure the next block or read the voice's position. ClickingProcessor gives them
 * a noise-free source by handing the voice its own sample slots, which must stay alive for as long
 * as the voice points at them. Expected times and tempos assume 48 kHz.
 */
#include "engine/effects/OutputStage.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace mivex
{
namespace
{
    using test::ProcessorHarness;

    float peak (const juce::AudioBuffer<float>& buffer, int channel, int from = 0)
    {
        float p = 0.0f;
        for (int i = from; i < buffer.getNumSamples(); ++i)
            p = std::max (p, std::abs (buffer.getSample (channel, i)));
        return p;
    }

    /** Every effect switched off through the host, and given time to fade out. */
    void switchEffectsOff (ProcessorHarness& harness)
    {
        for (auto* id : { "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
            harness.setParameter (id, 0.0f);
        harness.renderBlock (1024);
    }

    /** A click in every slot: ten samples at full level, then silence. */
    std::unique_ptr<PulseSampleSlots> makeClicks()
    {
        auto slots = std::make_unique<PulseSampleSlots>();
        for (auto& slot : slots->samples)
            for (int i = 0; i < 10; ++i)
                slot.data()[i] = 1.0f;
        return slots;
    }

    /** Renders the voice on every step of pattern 6 with the clicks and without noise. */
    struct ClickingProcessor
    {
        // Order matters: the effects fade out, the parameters go in with a short block, and the
        // clicks replace the slots before the long block, so callers measure a sequencer that
        // already runs.
        explicit ClickingProcessor (float sequencerVolume)
        {
            auto& p = *harness.processor;
            switchEffectsOff (harness);
            // Eight choices lie 1/7 apart, so 5/7 is index 5, the sixth pattern.
            harness.setParameter ("Pattern", 5.0f / 7.0f);
            harness.setParameter ("NoiseVolume", 0.0f);
            harness.setParameter ("PulseVolume", 0.3f);
            harness.setParameter ("SequencerVolume", sequencerVolume);
            harness.setParameter ("SequencerEnable", 1.0f);
            harness.renderBlock (16);
            p.voice.setSampleSlots (slots.get());
            p.parametersChanged = true;                            // the next update takes the new slots' start
            harness.renderBlock (2048);                            // volume ramps settle
        }

        // Takes the clicks away from the voice while both members still exist. Members are then
        // destroyed in reverse order, harness before slots, so the sample memory goes last.
        ~ClickingProcessor() { harness.processor->voice.setSampleSlots (nullptr); }

        std::unique_ptr<PulseSampleSlots> slots = makeClicks();
        ProcessorHarness harness;
    };
}

TEST (OutputStage, SaturationCurve)
{
    struct Row { float input; float output; };
    const Row rows[] { { 0.0f, 0.0f }, { 0.5f, 0.46173f }, { 1.0f, 0.76184f }, { 2.0f, 0.96372f },
                       { 10.0f, 1.00033f }, { 100.0f, 1.00674f }, { -0.5f, -0.46173f }, { -1.0f, -0.76184f },
                       { -100.0f, -1.00674f } };

    for (const auto& row : rows)
        EXPECT_NEAR (saturateSample (row.input), row.output, 1e-5) << row.input;

    // Slope 1.00427 at zero, a limit of 0.821226666969744 / 0.814642734961073 for huge inputs.
    EXPECT_NEAR (saturateSample (1.0e-4f) / 1.0e-4f, 1.00427, 1e-5);
    // The limit is about 1.00808 and is approached slowly: 100 still gives 1.00674, so the probe
    // must be far larger to come within 1e-5.
    EXPECT_NEAR (saturateSample (1.0e6f), 0.821226666969744 / 0.814642734961073, 1e-5);
}

TEST (OutputStage, SaturationIsOddAndBounded)
{
    const double limit = 0.821226666969744 / 0.814642734961073;

    // Each step grows x by about 1 per cent once x is large, some 925 points in all. The added
    // 0.001 gets the loop off zero, where multiplying alone would stay for ever.
    for (float x = 0.0f; x < 1000.0f; x = x * 1.01f + 0.001f)
    {
        const float y = saturateSample (x);
        ASSERT_EQ (saturateSample (-x), -y) << x;
        ASSERT_GE (y, 0.0f) << x;
        ASSERT_LE (y, limit + 1e-6) << x;
        ASSERT_LE (y, x * 1.0043f + 1e-7f) << x;   // never steeper than its slope at zero
    }
}

TEST (OutputStage, ClipAtPlusOrMinusTwo)
{
    float samples[] { 3.5f, -7.0f, 1.5f, -2.0f, 2.0f, 0.0f, -1.999f };
    const float expected[] { 2.0f, -2.0f, 1.5f, -2.0f, 2.0f, 0.0f, -1.999f };
    clipBlock (samples, 7);

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (samples[i], expected[i]) << i;
}

TEST (BlockRender, OutputStageFollowsTheSaturationSwitch)
{
    // A 1 kHz sine passes the character chain nearly unchanged (its gain wobble stays within 0.89
    // and 1), so the level that reaches the output stage is known.
    ProcessorHarness harness;
    auto& p = *harness.processor;
    switchEffectsOff (harness);
    // 960 samples are 20 whole periods of 48 samples, so every block contains the sine's crests.
    // The phase runs on between calls, which avoids a jump where blocks meet.
    juce::AudioBuffer<float> buffer (2, 960);
    double phase = 0.0;

    auto renderSine = [&] (float left, float right)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0)
        {
            buffer.setSample (0, i, left * (float) std::sin (phase));
            buffer.setSample (1, i, right * (float) std::sin (phase));
        }
        p.renderBlock (buffer, buffer.getNumSamples());
    };

    renderSine (100.0f, 50.0f);
    renderSine (100.0f, 50.0f);
    // A gain of 0.89 to 1 sends a crest of 89 to 100 into the curve, which is almost flat there,
    // so the result stays just under the 1.00674 for 100.
    EXPECT_NEAR (peak (buffer, 0), 1.00665f, 5e-4);
    EXPECT_NEAR (peak (buffer, 1), 1.0052f, 5e-4);

    p.outputSaturation = false;
    renderSine (3.5f, 7.0f);
    // Even at the lowest gain, 3.5 x 0.89 = 3.1 is over 2, so the peak is exactly the clip level.
    EXPECT_EQ (peak (buffer, 0), 2.0f);
    EXPECT_EQ (peak (buffer, 1), 2.0f);

    int clipped = 0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        clipped += std::abs (buffer.getSample (1, i)) == 2.0f ? 1 : 0;
    // At 7 x 0.89 = 6.2 the sine is beyond 2 for about 79 per cent of its period, so asking for
    // half leaves a margin.
    EXPECT_GT (clipped, buffer.getNumSamples() / 2);
}

TEST (BlockRender, DisabledSequencerRendersExactZeros)
{
    ProcessorHarness harness;
    ASSERT_FALSE (harness.processor->params.sequencerEnable->get());

    for (int block = 0; block < 8; ++block)
    {
        const auto& out = harness.renderBlock (256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (out.getSample (ch, i), 0.0f);
    }
}

TEST (BlockRender, SequencerVolumeActsSquared)
{
    // Squared, 0.5 becomes 0.25 and the ratio 4; a linear volume would give 2, well outside the
    // 3.4 to 4.6 accepted below.
    ClickingProcessor full (1.0f), half (0.5f);

    const auto& a = full.harness.renderBlock (9600);
    const float fullPeak = peak (a, 0);
    const auto& b = half.harness.renderBlock (9600);
    const float halfPeak = peak (b, 0);

    ASSERT_GT (fullPeak, 0.05f);
    // Small signals pass the output stage almost linearly; the character chain's gain wobble
    // differs between the two instances by a few per cent at most.
    EXPECT_NEAR (fullPeak / halfPeak, 4.0f, 0.6f);
}

TEST (BlockRender, VoiceIsMonoOnBothChannels)
{
    ClickingProcessor clicking (1.0f);
    const auto& out = clicking.harness.renderBlock (4800);
    EXPECT_GT (peak (out, 0), 0.05f);
    EXPECT_NEAR (peak (out, 1), peak (out, 0), 0.2f * peak (out, 0));
}

TEST (BlockRender, TriggerSyncWithTheHostStoppedStandsStill)
{
    ClickingProcessor clicking (1.0f);
    auto& harness = clicking.harness;
    auto& p = *harness.processor;

    harness.setParameter ("SequencerTrigger", 1.0f);
    harness.playHead.playing = false;
    harness.renderBlock (64);

    const int step = p.voice.getStep();
    const double counter = p.voice.getSampleCounter();
    const auto& out = harness.renderBlock (4800);

    EXPECT_EQ (p.voice.getStep(), step);
    EXPECT_EQ (p.voice.getSampleCounter(), counter);
    // The first 100 samples are left out, because sound that was already under way may still fade
    // there.
    EXPECT_LT (peak (out, 0, 100), 1.0e-3f);
}

TEST (BlockRender, HostSyncWithTriggerFreeFollowsTheTempoWhileTheHostIsStopped)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;
    harness.setParameter ("SequencerSync", 1.0f);
    harness.setParameter ("SequencerEnable", 1.0f);
    harness.playHead.playing = false;
    harness.playHead.bpm = 150.0;
    harness.renderBlock (16);

    const double before = p.voice.hostPosition;
    harness.renderBlock (480);
    // 480 samples are 10 ms and 150 bpm is 2.5 quarter notes a second, so the position must
    // advance by 0.025.
    EXPECT_NEAR (p.voice.hostPosition - before, 480 * 150.0 / 60.0 / 48000.0, 1e-12);

    // No tempo to follow: the position stands.
    harness.playHead.bpm = 0.0;
    const double standing = p.voice.hostPosition;
    harness.renderBlock (480);
    EXPECT_EQ (p.voice.hostPosition, standing);
}

TEST (BlockRender, EffectOrderChangesAtTheNextBlock)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;
    harness.renderBlock (64);

    using E = EffectSlot;
    const EffectOrder reversed { E::spring, E::phaser, E::octaveFilter, E::echo };
    p.requestedEffectOrder = packEffectOrder (reversed);

    // Echo comes first in the starting order and spring in the requested one, so this line tells
    // the two apart.
    EXPECT_EQ (p.activeEffectOrder[0], E::echo);      // not before the next block
    harness.renderBlock (64);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (p.activeEffectOrder[k], reversed[k]) << k;

    // Words that are not an order of the four effects leave the last order in place.
    const EffectOrder duplicated { E::echo, E::echo, E::octaveFilter, E::phaser };
    const uint32_t outOfRange = 0x07020100u;     // 0, 1, 2 and an effect number 7
    // The first word has echo twice and so lacks spring, the second names an effect that does not
    // exist, and the third has no valid number in it at all.
    for (uint32_t word : { packEffectOrder (duplicated), outOfRange, 0xffffffffu })
    {
        p.requestedEffectOrder = word;
        harness.renderBlock (64);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (p.activeEffectOrder[k], reversed[k]) << k;
    }

    // A valid request after the refused ones must still be taken up, so a refusal does not block
    // later changes.
    const EffectOrder rotated { E::octaveFilter, E::phaser, E::spring, E::echo };
    p.requestedEffectOrder = packEffectOrder (rotated);
    harness.renderBlock (64);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (p.activeEffectOrder[k], rotated[k]) << k;
}

TEST (BlockRender, EmptyBlockChangesNothing)
{
    ClickingProcessor clicking (1.0f);
    auto& p = *clicking.harness.processor;
    const int step = p.voice.getStep();
    const double counter = p.voice.getSampleCounter();

    clicking.harness.renderBlock (0);
    EXPECT_EQ (p.voice.getStep(), step);
    EXPECT_EQ (p.voice.getSampleCounter(), counter);
}

#if JUCE_INTEL
TEST (BlockRender, FlushesDenormalsAndRestoresTheCallersMode)
{
    // The SSE control register: 0x8000 flushes denormal results to zero, 0x0040 reads denormal
    // inputs as zero, 0x6000 selects rounding toward zero, and the low six bits are exception
    // flags that stay set once raised.
    const unsigned int callerMode = _mm_getcsr();
    // Volatile keeps the compiler from working out the products in advance, where the mode set at
    // run time would have no effect.
    volatile float tiny = 1.0e-39f;   // a denormal
    volatile float small = 1.0e-30f;

    {
        const juce::ScopedNoDenormals flush;
        EXPECT_EQ (_mm_getcsr() & 0x8040u, 0x8040u);
        EXPECT_EQ (tiny * 1.0f, 0.0f);               // denormals are zero
        EXPECT_EQ (small * 1.0e-10f, 0.0f);          // and results flush to zero
    }

    EXPECT_EQ (_mm_getcsr(), callerMode);
    EXPECT_NE (tiny * 1.0f, 0.0f);

    // The render restores whatever mode the host thread used, also one with odd rounding.
    ProcessorHarness harness;
    harness.setParameter ("SequencerEnable", 1.0f);

    for (unsigned int mode : { callerMode & ~0x8040u, callerMode | 0x8040u, (callerMode & ~0x8040u) | 0x6000u })
    {
        _mm_setcsr (mode);
        harness.renderBlock (256);
        const unsigned int after = _mm_getcsr();
        // The caller's mode goes back before the check, so that googletest itself does not run
        // under the odd one.
        _mm_setcsr (callerMode);
        EXPECT_EQ (after & ~0x3fu, mode & ~0x3fu);   // the exception flags aside
    }
}
#endif

} // namespace mivex
