#include "engine/effects/PhaserEffect.h"
#include "support/FrequencyResponse.h"
#include "support/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    using test::settledAt;

    float normalisedFor (float feedbackGain) { return (feedbackGain + 0.99f) / 1.98f; }

    // The sweep frequency (80 Hz to 8000 Hz) as a fraction of Nyquist, limited to 0.99.
    double expectedCoefficient (double s, double fs)
    {
        const double w = std::min ((s * 7920.0 + 80.0) / (fs / 2.0), 0.99);
        return (1.0 - w) / (1.0 + w);
    }

    // Small signal: tanh is the identity, so the loop is A^16 fed back one sample later
    // through the 12 kHz low-pass (damping 0.99). f in cycles per sample.
    std::complex<double> expectedPhaserGain (double a, double feedback, double f, double fs)
    {
        const std::complex<double> zInv = std::polar (1.0, -2.0 * test::pi * f);
        const auto allPass = (zInv - a) / (1.0 - a * zInv);
        const auto chain = std::pow (allPass, 16);
        const auto s = test::bilinearS (f, 12000.0 / fs);
        const auto lowPass = 1.0 / (s * s + 2.0 * 0.99 * s + 1.0);
        return chain / (1.0 - feedback * zInv * lowPass * chain);
    }

    // With the sweep held still, the phaser is linear for small signals: its response to a
    // small impulse, scaled back to unit input, once the feedback ramp has run out on silence.
    std::vector<float> smallImpulseResponse (PhaserEffect& phaser, double fs, bool left)
    {
        auto step = [&phaser] (float& l, float& r) { phaser.processSample (l, r); };
        return test::withoutDecayedTail (test::smallImpulseResponse (step, fs, left, 1.0e-4f, 0.05, 4.0));
    }
}

TEST (PhaserEffect, SweepCoefficientCoversEightyToEightThousandHertz)
{
    struct Row { double fs; float s; };
    const Row rows[] = {
        { 48000.0, 0.0f }, { 48000.0, 0.5f }, { 48000.0, 1.0f }, { 44100.0, 1.0f },
        // At low rates the top of the sweep is held below Nyquist.
        { 16000.0, 1.0f }, { 8000.0, 0.5f }, { 8000.0, 1.0f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (PhaserEffect::sweepCoefficient (row.s, row.fs), expectedCoefficient (row.s, row.fs), 1.0e-6)
            << row.fs << " Hz, sweep " << row.s;
}

TEST (PhaserEffect, SmallSignalResponseMatchesTheAnalyticLoop)
{
    for (const double fs : { 48000.0, 44100.0 })
    {
        // The sweep held still in the middle: a rate of 0 keeps the sine at its start, 0.5.
        const double a = expectedCoefficient (0.5, fs) * PhaserEffect::coefficientScale;

        for (const float feedback : { -0.99f, -0.5f, 0.0f, 0.5f, 0.99f })
        {
            for (const bool left : { true, false })
            {
                PhaserEffect phaser;
                phaser.sweep.setRateNow (0.0f);
                phaser.prepare (fs);
                phaser.setFeedback (normalisedFor (feedback));
                const auto h = smallImpulseResponse (phaser, fs, left);

                for (const double f : { 60.0, 440.0, 1000.0, 2500.0, 6000.0, 15000.0 })
                {
                    const auto measured = test::responseAt (h, f / fs);
                    const auto expected = expectedPhaserGain (a, feedback, f / fs, fs);
                    EXPECT_LT (std::abs (measured - expected), 2.0e-3 * std::abs (expected))
                        << fs << " Hz, feedback " << feedback << (left ? " left, " : " right, ") << f
                        << " Hz: measured " << measured << " expected " << expected;
                }
            }
        }
    }
}

TEST (PhaserEffect, FullScaleNoiseAtMaximumFeedbackStaysBounded)
{
    constexpr double fs = 48000.0;

    for (const float feedback : { -0.99f, 0.99f })
    {
        for (const float rate : { 0.01f, 0.45f, 20.0f })
        {
            PhaserEffect phaser;
            phaser.prepare (fs);
            phaser.setLfoRate (rate);
            phaser.setFeedback (normalisedFor (feedback));
            phaser.reset();
            auto mix = settledAt (1.0f), enable = settledAt (1.0f);

            juce::Random random (99);
            const int total = (int) (20 * fs);
            std::vector<float> l ((size_t) total), r ((size_t) total);
            for (int i = 0; i < total; ++i)
            {
                l[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
                r[(size_t) i] = random.nextBool() ? 1.0f : -1.0f;
            }
            phaser.process (l.data(), r.data(), total, mix, enable);

            // The fed-back signal is limited by tanh, so the chain's input never exceeds about 2;
            // the loop must not build up on top of that.
            float firstPeak = 0.0f, lastPeak = 0.0f;
            for (int i = 0; i < total; ++i)
            {
                ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i])) << i;
                const float peak = std::max (std::abs (l[(size_t) i]), std::abs (r[(size_t) i]));
                if (i < total / 4)
                    firstPeak = std::max (firstPeak, peak);
                else if (i >= total - total / 4)
                    lastPeak = std::max (lastPeak, peak);
            }
            EXPECT_LT (lastPeak, 8.0f) << "feedback " << feedback << ", rate " << rate;
            EXPECT_LT (lastPeak, 1.5f * firstPeak) << "feedback " << feedback << ", rate " << rate;
        }
    }
}

TEST (PhaserEffect, DisablingFreezesTheStagesAndReEnablingContinues)
{
    constexpr double fs = 48000.0;
    PhaserEffect paused, continuous;
    for (auto* p : { &paused, &continuous })
    {
        p->prepare (fs);
        p->setLfoRate (3.0f);
        p->setFeedback (normalisedFor (0.7f));
        p->reset();
    }

    auto mix = settledAt (1.0f), on = settledAt (1.0f), off = settledAt (0.0f), mix2 = settledAt (1.0f), on2 = settledAt (1.0f);

    juce::Random random (5);
    std::vector<float> a (2000), b (2000), aR (2000), bR (2000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = b[i] = aR[i] = bR[i] = random.nextFloat() - 0.5f;

    paused.process (a.data(), aR.data(), 1000, mix, on);
    continuous.process (b.data(), bR.data(), 1000, mix2, on2);

    std::vector<float> gap (5000, 0.25f), gapR (5000, -0.25f);
    paused.process (gap.data(), gapR.data(), 5000, mix, off);
    EXPECT_EQ (gap[4999], 0.25f);

    paused.process (a.data() + 1000, aR.data() + 1000, 1000, mix, on);
    continuous.process (b.data() + 1000, bR.data() + 1000, 1000, mix2, on2);

    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_EQ (a[i], b[i]) << i;
        ASSERT_EQ (aR[i], bR[i]) << i;
    }
}

TEST (PhaserEffect, MiddleFeedbackIsAPureAllPassSweep)
{
    // Normalised 0.5 gives no feedback: the chain alone, whose gain is 1 at every frequency.
    constexpr double fs = 48000.0;
    PhaserEffect phaser;
    phaser.sweep.setRateNow (0.0f);
    phaser.prepare (fs);
    phaser.setFeedback (0.5f);
    const auto h = smallImpulseResponse (phaser, fs, true);

    for (const double f : test::logSpacedFrequencies (20.0 / fs, 20000.0 / fs, 12))
        EXPECT_NEAR (std::abs (test::responseAt (h, f)), 1.0, 1.0e-3) << f * fs << " Hz";
}

TEST (PhaserEffect, AnyBlockLengthGivesTheSameSound)
{
    // No block-sized memory: a host block of any length runs whole.
    PhaserEffect whole;
    whole.prepare (48000.0);
    whole.setLfoRate (2.0f);
    whole.setFeedback (0.9f);
    PhaserEffect chunked = whole;

    test::expectAnyBlockLengthGivesTheSameSound (whole, chunked, 0.6f, 8, 30000);
}

TEST (PhaserEffect, BlocksGiveTheSamplesOfProcessSample)
{
    // The block runs the stages side by side while there is no feedback, one sample after the
    // other while there is: either way each sample is processSample's. Wet only (Mix 1), with
    // the sweep moving and the feedback set to none, to some, and through none on a ramp.
    struct Row { float firstFeedback, secondFeedback; };
    const Row rows[] = { { 0.0f, 0.0f }, { 0.6f, 0.6f }, { 0.6f, 0.0f }, { 0.0f, -0.8f } };

    for (const auto& row : rows)
    {
        PhaserEffect blocks;
        blocks.prepare (48000.0);
        blocks.setLfoRate (7.0f);
        blocks.setFeedback (normalisedFor (row.firstFeedback));
        blocks.settleSmoothers();
        PhaserEffect samples = blocks;

        juce::Random random (41);
        std::vector<float> l (6000), r (6000);
        for (size_t i = 0; i < l.size(); ++i)
        {
            l[i] = random.nextFloat() * 2.0f - 1.0f;
            r[i] = random.nextFloat() - 0.5f;
        }
        auto expectedL = l, expectedR = r;

        auto mix = settledAt (1.0f), enable = settledAt (1.0f);
        int start = 0;
        for (const int length : { 1, 15, 16, 17, 255, 256, 257, 700, 1483, 16, 257, 2727 })
        {
            if (start == 3000)
                blocks.setFeedback (normalisedFor (row.secondFeedback));
            blocks.process (l.data() + start, r.data() + start, length, mix, enable);
            start += length;
        }
        ASSERT_EQ (start, (int) l.size());

        for (size_t i = 0; i < l.size(); ++i)
        {
            if ((int) i == 3000)
                samples.setFeedback (normalisedFor (row.secondFeedback));
            samples.processSample (expectedL[i], expectedR[i]);
        }

        EXPECT_EQ (l, expectedL) << row.firstFeedback << " then " << row.secondFeedback;
        EXPECT_EQ (r, expectedR) << row.firstFeedback << " then " << row.secondFeedback;
    }
}

} // namespace mivex
