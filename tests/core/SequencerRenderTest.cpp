#include "support/RenderMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivex
{
namespace
{
    using test::VoiceRender;

    constexpr double rate = 48000.0;
    constexpr double twoPi = 6.283185307179586;

    // Built-in patterns by their Pattern value: 1 pulses on steps 1, 5, 9 and 13; 3 has noise on
    // every step; 6 pulses on every step.
    constexpr float patternOne = 0.0f, patternThree = 2.0f / 7.0f, patternSix = 5.0f / 7.0f;

    /** Noise alone on every step, held (legato) and opened with the given attack. */
    void heldNoise (VoiceRender& render, const char* attackText)
    {
        render.harness.setParameter ("Pattern", patternThree);
        render.harness.setParameter ("PulseVolume", 0.0f);
        render.harness.setParameter ("NoiseEnvelopeLegato", 1.0f);
        render.type ("NoiseAttack", attackText);
        render.harness.setParameter ("SequencerEnable", 1.0f);
    }

    /** For each step of `steps` samples, whether its start is much quieter than its middle: the
        envelope started its attack again there. The first 6 ms are left out: the noise high-pass
        answers the envelope's jump to 0 with a short transient of its own. */
    std::vector<int> restartedSteps (const std::vector<float>& out, double steps, int count)
    {
        std::vector<int> restarted;
        for (int k = 0; k < count; ++k)
        {
            const auto begin = (long long) std::llround (k * steps);
            const double head = test::rmsOf (out, begin + (long long) (0.006 * rate), begin + (long long) (0.012 * rate));
            const double middle = test::rmsOf (out, begin + (long long) (steps / 2), begin + (long long) (steps * 0.9));
            if (head < 0.3 * middle)
                restarted.push_back (k);
        }
        return restarted;
    }
}

TEST (SequencerRender, TheFirstStepAfterTheTransportStartsIsStepOne)
{
    VoiceRender render (rate, 512);
    render.useClicks();
    render.harness.setParameter ("Pattern", patternOne);
    render.harness.setParameter ("NoiseVolume", 0.0f);
    render.type ("SequencerRate", "10");                        // 10 steps a second, free running
    render.harness.setParameter ("SequencerEnable", 1.0f);

    // Stopped for a while, then started: pulses on steps 1, 5, 9, 13 are heard at 0, 0.4, 0.8 and 1.2 s.
    render.play ((long long) (0.73 * rate));
    render.harness.playHead.playing = true;
    const auto out = render.play ((long long) (1.5 * rate));

    const auto onsets = test::onsetsOf (out, 0.02f);
    ASSERT_GE (onsets.size(), 4u);

    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR ((double) onsets[(size_t) k], 0.4 * k * rate, 2.0) << "pulse " << k;
}

// Pendulum 0 1 2 3 3 2 1 0 0 1 ...: with legato noise on every step, the envelope starts again on
// the second of each pair of equal end steps, host locked as free running.
TEST (SequencerRender, PendulumTurnsOnTheSameStepsHostLockedAndFree)
{
    const double steps = 6000.0;                                // a 1/16 at 120 bpm, 8 steps a second
    const std::vector<int> turns { 0, 4, 8, 12, 16, 20 };       // 0: the first attack

    for (const bool hostLocked : { false, true })
    {
        VoiceRender render (rate, 512);
        heldNoise (render, "60");
        render.harness.setParameter ("SequencerLength", 3.0f / 15.0f);  // four steps
        render.harness.setParameter ("SequencerPendulum", 1.0f);
        render.harness.setParameter ("SequencerSync", hostLocked ? 1.0f : 0.0f);
        render.type ("SequencerRate", hostLocked ? "1/16" : "8");

        const auto out = render.play ((long long) (22 * steps));

        // Free running, the rate typed as 8 steps a second is 8 within single precision.
        const double played = render.harness.processor->voice.samplesPerStep;
        ASSERT_NEAR (played, steps, 0.5);
        EXPECT_EQ (restartedSteps (out, played, 22), turns) << (hostLocked ? "host locked" : "free");
    }
}

// Trigger SYNC with the steps on sample boundaries (a 1/16 at 120 bpm is 6000 samples): every
// block size plays every step on the same sample.
TEST (SequencerRender, SyncStepsDoNotDependOnTheBlockSize)
{
    for (const double bpm : { 120.0, 97.0 })
    {
        std::vector<long long> reference;

        for (const auto& blocks : std::vector<std::vector<int>> { { 4096 }, { 1 }, { 64 }, { 17, 256, 1000 }, { 333, 7 } })
        {
            VoiceRender render (rate, 4096);
            render.useClicks();
            render.harness.setParameter ("Pattern", patternSix);
            render.harness.setParameter ("NoiseVolume", 0.0f);
            render.harness.setParameter ("SequencerSync", 1.0f);
            render.harness.setParameter ("SequencerTrigger", 1.0f);
            render.type ("SequencerRate", "1/16");
            render.harness.setParameter ("SequencerEnable", 1.0f);
            render.harness.playHead.bpm = bpm;
            render.harness.playHead.playing = true;

            const auto onsets = test::onsetsOf (render.play ((long long) (4.0 * rate), blocks), 0.02f);
            ASSERT_GE (onsets.size(), 20u);

            if (reference.empty())
                reference = onsets;
            else
                EXPECT_EQ (onsets, reference) << bpm << " bpm, blocks from " << blocks.front();
        }
    }
}

TEST (SequencerRender, ALegatoLaneOfHeldStepsSoundsWithoutAGap)
{
    VoiceRender render (rate, 512);
    heldNoise (render, "0");
    render.type ("SequencerRate", "20");                        // a cycle of 16 steps is 0.8 s

    const auto out = render.play ((long long) (3.0 * rate));
    const double steady = test::rmsOf (out, (long long) (0.1 * rate), (long long) (0.7 * rate));

    // Across three cycle ends, no 10 ms falls far below the steady level.
    for (long long from = (long long) (0.1 * rate); from + 480 < (long long) out.size(); from += 480)
        ASSERT_GT (test::rmsOf (out, from, from + 480), 0.5 * steady) << "at " << (double) from / rate << " s";
}

TEST (SequencerRender, SwitchingTheSequencerOffFadesOutWithinAFewMilliseconds)
{
    // A 100 Hz sine pulse, held for a second; switched off in the middle of it.
    VoiceRender render (rate, 480);
    for (auto& slot : render.slots->samples)
        for (int i = 0; i < PulseSampleSlots::slotLength; ++i)
            slot.data()[i] = (float) (0.8 * std::sin (twoPi * 100.0 * i / 48000.0));

    render.harness.setParameter ("Pattern", patternOne);
    render.harness.setParameter ("NoiseVolume", 0.0f);
    render.type ("SequencerRate", "1");
    render.harness.setParameter ("SequencerEnable", 1.0f);

    auto out = render.play ((long long) (0.3 * rate), { 480 });
    render.harness.setParameter ("SequencerEnable", 0.0f);
    const auto after = render.play ((long long) (0.1 * rate), { 480 });
    const auto cut = (long long) out.size();
    out.insert (out.end(), after.begin(), after.end());

    // The largest step between samples while the sine plays, and around the switch.
    const auto largestStep = [&out] (long long from, long long to)
    {
        float m = 0.0f;
        for (long long i = from + 1; i < to; ++i)
            m = std::max (m, std::abs (out[(size_t) i] - out[(size_t) i - 1]));
        return m;
    };

    const float playing = largestStep ((long long) (0.1 * rate), cut - 10);
    EXPECT_LT (largestStep (cut - 10, cut + 480), 2.0f * playing);

    // All but silent 20 ms later (the character chain's high-pass lets the last of it settle).
    EXPECT_LT (test::rmsOf (out, cut + 960, cut + 1440), 0.03 * test::rmsOf (out, cut - 4800, cut));
}

// The first hit after the first preparation sounds as the second does: no volume glides up from
// nothing, and the colour high-pass does not glide down from 20 kHz.
TEST (SequencerRender, TheFirstHitAfterPreparingIsLikeTheNext)
{
    for (const double hostRate : { 44100.0, 48000.0, 96000.0 })
    {
        VoiceRender render (hostRate, 512);
        for (auto& slot : render.slots->samples)
            for (int i = 0; i < 2000; ++i)
                slot.data()[i] = 0.8f * (float) std::sin (twoPi * 60.0 * i / 48000.0);  // a low, short thump

        render.harness.setParameter ("Pattern", patternSix);
        render.harness.setParameter ("NoiseVolume", 0.0f);
        render.harness.setParameter ("SequencerSync", 1.0f);
        render.type ("SequencerRate", "1/4");                   // host locked, a hit every 0.5 s
        render.harness.setParameter ("SequencerEnable", 1.0f);

        const auto out = render.play ((long long) (1.0 * hostRate));
        const auto hit = (long long) (0.5 * hostRate);
        const auto first = test::rmsOf (out, 0, (long long) (0.03 * hostRate));
        const auto second = test::rmsOf (out, hit, hit + (long long) (0.03 * hostRate));

        EXPECT_NEAR (test::decibels (first / second), 0.0, 2.0) << hostRate;  // the random gain wobble differs a little

        // The first 2 ms too, where a glide would be heard most.
        const auto firstHead = test::rmsOf (out, 0, (long long) (0.002 * hostRate));
        const auto secondHead = test::rmsOf (out, hit, hit + (long long) (0.002 * hostRate));
        EXPECT_NEAR (test::decibels (firstHead / secondHead), 0.0, 2.0) << hostRate;
    }
}

} // namespace mivex
