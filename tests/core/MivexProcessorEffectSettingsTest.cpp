/*
 * Sets effect parameters on a prepared processor, renders one block so that they are mapped, and
 * checks what arrived in the effects. The echo and the phaser are judged by ear, so to speak: a
 * copy is taken out of the processor and fed a test signal. The octave filter and the spring are
 * asked for their band and their targets. Each row or phaser setting starts from a fresh harness,
 * so nothing carries over between them.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    constexpr double fs = 48000.0;

    // Mapping happens when a block is rendered, so values set on the harness must be followed by
    // this before any effect is read or copied.
    void applyToEngine (test::ProcessorHarness& harness)
    {
        harness.renderBlock (256);
    }

    // The lag of the first echo of an impulse, heard through a copy of the processor's echo
    // (reset, so it takes the mapped time at once).
    struct EchoHeard
    {
        // Stays -1 if no sample in the first window rises above zero.
        int lag = -1;
        float firstPeak = 0.0f, secondPeak = 0.0f;
    };

    // Works on its own copy, so the processor's echo keeps its state. expectedLag is in samples
    // and places both search windows, so an echo far from it is not found.
    EchoHeard listenToEcho (const EchoEffect& mapped, int expectedLag)
    {
        EchoEffect echo = mapped;
        echo.reset();

        // The impulse sits at 1000 and the second echo near 1000 + 2 x lag, which leaves 3000
        // samples behind it for the wider second window.
        std::vector<float> l ((size_t) (2 * expectedLag + 4000)), r (l.size());
        l[1000] = 0.5f;
        for (size_t i = 0; i < l.size(); ++i)
            echo.processSample (l[i], r[i]);

        EchoHeard heard;
        // The delay time wobbles, so the echo may land this many samples to either side of the
        // nominal lag; the 4 is extra margin.
        const int window = (int) std::ceil (EchoEffect::timeWobbleSeconds * fs) + 4;
        for (int i = 1000 + expectedLag - window; i < 1000 + expectedLag + window; ++i)
            if (std::abs (l[(size_t) i]) > heard.firstPeak)
            {
                heard.firstPeak = std::abs (l[(size_t) i]);
                heard.lag = i - 1000;
            }
        // The second echo has passed through the wobbling delay twice, hence twice the window.
        for (int i = 1000 + 2 * expectedLag - 2 * window; i < 1000 + 2 * expectedLag + 2 * window; ++i)
            heard.secondPeak = std::max (heard.secondPeak, std::abs (l[(size_t) i]));
        return heard;
    }
}

TEST (ProcessorEffectSettings, EchoTimeSyncFeedbackAndEnableReachTheEcho)
{
    struct Row { float rate; bool sync; float feedback; bool enabled; double seconds; };
    // Free time falls linearly with the rate: 0.9 gives 1 - 0.8991 = 0.1009 s, or 4843 samples.
    // The synced row is half a beat at 120.01 beats per minute, about 0.25 s or 11999 samples.
    const Row rows[] = {
        { 0.9f, false, 0.0f, true, 1.0 - 0.999 * 0.9 },
        { 0.9f, false, 0.8f, true, 1.0 - 0.999 * 0.9 },
        { 0.5f, true, 0.0f, true, 60.0 / 120.01 * 0.5 },
        { 0.9f, false, 0.0f, false, 1.0 - 0.999 * 0.9 },
    };

    for (const auto& row : rows)
    {
        test::ProcessorHarness harness (fs, 256);
        harness.setParameter ("EchoSync", row.sync ? 1.0f : 0.0f);
        harness.setParameter ("EchoRate", row.rate);
        harness.setParameter ("EchoFeedback", row.feedback);
        harness.setParameter ("EchoEnable", row.enabled ? 1.0f : 0.0f);
        applyToEngine (harness);

        const int lag = (int) std::lround (row.seconds * fs);
        const auto heard = listenToEcho (harness.processor->echo, lag);
        const auto where = testing::Message() << "rate " << row.rate << (row.sync ? " synced" : " free")
                                              << ", feedback " << row.feedback << (row.enabled ? "" : ", off");

        if (! row.enabled)
        {
            // The echo's own fade keeps anything from reaching its memory.
            EXPECT_LT (heard.firstPeak, 1.0e-2f) << where;
            continue;
        }

        // One sample tighter than the search window, so a maximum on the window's early edge,
        // which is probably the flank of something earlier, fails.
        EXPECT_NEAR (heard.lag, lag, std::ceil (EchoEffect::timeWobbleSeconds * fs) + 3) << where;
        EXPECT_GT (heard.firstPeak, 0.05f) << where;

        // Feedback 0.8 squared x 1.15 brings a second echo, smeared by the feedback low-pass;
        // without feedback only the dither is left there.
        if (row.feedback > 0.0f)
            EXPECT_GT (heard.secondPeak, 0.1f * heard.firstPeak) << where;
        else
            EXPECT_LT (heard.secondPeak, 0.02f * heard.firstPeak) << where;
    }
}

TEST (ProcessorEffectSettings, OctaveFrequencyChoosesTheBand)
{
    test::ProcessorHarness harness (fs, 256);
    EXPECT_EQ (harness.processor->octave.getBand(), 0);   // the default band is applied at once

    // Band 0 comes last so that it is reached by a real change from band 9, not left over from the
    // default.
    for (const int band : { 4, 9, 0 })
    {
        // Ten bands spread evenly over 0..1: band 4 is 4 / 9.
        harness.setParameter ("OctaveFrequency", (float) band / 9.0f);
        applyToEngine (harness);
        EXPECT_EQ (harness.processor->octave.getBand(), band);
    }
}

TEST (ProcessorEffectSettings, PhaserRateAndFeedbackReachThePhaser)
{
    for (const float feedback : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        test::ProcessorHarness harness (fs, 256);
        harness.setParameter ("PhaserRate", 0.3f);
        harness.setParameter ("PhaserFeedback", feedback);
        applyToEngine (harness);

        auto& mapped = harness.processor->phaser;
        EXPECT_FLOAT_EQ (mapped.sweep.getRate(), harness.processor->params.phaserRate->get());

        // At DC every all-pass stage and the feedback low-pass pass unchanged, so a constant small
        // enough for tanh to be the identity comes out raised by 1 / (1 - feedback gain).
        constexpr float level = 1.0e-6f;
        PhaserEffect phaser = mapped;
        // Holds the sweep still, so the all-pass stages stay fixed while the loop settles.
        phaser.sweep.setRateNow (0.0f);
        float l = 0.0f, r = 0.0f;
        // Three seconds let the feedback loop settle. At feedback 1 the loop gain is 0.99, so each
        // pass takes away just a hundredth of the remaining error.
        for (int i = 0; i < (int) (3 * fs); ++i)
        {
            // processSample writes its output over its input, so the constant has to be loaded
            // again for every sample; the last output is what gets compared.
            l = r = level;
            phaser.processSample (l, r);
        }

        // The setting runs from negative to positive feedback: 0 gives -0.99 and an output of
        // 0.503 x level, 0.5 gives none, 1 gives 0.99 and 100 x level. The tolerance below grows
        // with that expected output.
        const double gain = 1.98 * feedback - 0.99;
        EXPECT_NEAR (l / level, 1.0 / (1.0 - gain), 1.0e-3 / (1.0 - gain)) << "feedback " << feedback;
    }
}

TEST (ProcessorEffectSettings, SpringPreDelayAndToneReachTheSpring)
{
    // Full pre-delay is half a second, so 0.2 at 44.1 kHz is 0.1 s or 4410 samples. Tone moves the
    // low-pass below the middle and the high-pass above it, both linearly: 0.25 gives 1000 + 19000
    // x 0.5 = 10500 Hz, 0.75 gives 20 + 980 x 0.5 = 510 Hz.
    struct Row { double rate; float preDelay, tone; float delaySamples, lowPassHz, highPassHz; };
    const Row rows[] = {
        { 48000.0, 0.0f, 0.5f, 0.0f, 20000.0f, 20.0f },
        { 48000.0, 1.0f, 0.0f, 24000.0f, 1000.0f, 20.0f },
        { 48000.0, 0.5f, 1.0f, 12000.0f, 20000.0f, 1000.0f },
        { 44100.0, 0.2f, 0.25f, 4410.0f, 10500.0f, 20.0f },
        { 96000.0, 0.1f, 0.75f, 4800.0f, 20000.0f, 510.0f },
    };

    for (const auto& row : rows)
    {
        test::ProcessorHarness harness (row.rate, 256);
        harness.setParameter ("SpringPreDelay", row.preDelay);
        harness.setParameter ("SpringTone", row.tone);
        applyToEngine (harness);

        const auto& spring = harness.processor->spring;
        const auto where = testing::Message() << row.rate << " Hz, pre-delay " << row.preDelay << ", tone " << row.tone;
        EXPECT_NEAR (spring.getPreDelayTarget(), row.delaySamples, 0.01f) << where;
        EXPECT_NEAR (spring.getToneLowPassTarget(), row.lowPassHz, 0.01f) << where;
        EXPECT_NEAR (spring.getToneHighPassTarget(), row.highPassHz, 0.01f) << where;
    }
}

} // namespace mivex
