#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    using test::ProcessorHarness;

    constexpr double rate = 48000.0;
    constexpr float sixteenthNotes = 0.76f;  // Sequencer Rate index 19: 1/16 of a whole note

    /** Steps played from the host's position; every step starts a short click. */
    struct HostLockedClicks
    {
        explicit HostLockedClicks (double bpmToUse) : bpm (bpmToUse)
        {
            auto& p = *harness.processor;

            for (auto& slot : clicks->samples)
                for (int i = 0; i < 10; ++i)
                    slot.data()[i] = 1.0f;

            for (auto* id : { "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
                harness.setParameter (id, 0.0f);

            harness.setParameter ("Pattern", 5.0f / 7.0f);      // pattern 6: a pulse on every step
            harness.setParameter ("NoiseVolume", 0.0f);
            harness.setParameter ("SequencerSync", 1.0f);
            harness.setParameter ("SequencerRate", sixteenthNotes);
            harness.setParameter ("SequencerEnable", 1.0f);

            // The character chain's short swept delay (3 to 8 samples) is taken out, so the onsets
            // are the sequencer's own.
            p.modulatedDelay.setAmount (0.0f);
            p.voice.setSampleSlots (clicks.get());

            // Settle every ramp with the host stopped (Trigger FREE: the position runs at the tempo),
            // past the first step, so the bar's first step is a step change.
            harness.playHead.bpm = bpm;
            harness.playHead.playing = false;
            for (int i = 0; i < 48; ++i)
                harness.renderBlock (256);

            harness.setParameter ("SequencerTrigger", 1.0f);
            harness.playHead.playing = true;
        }

        ~HostLockedClicks() { harness.processor->voice.setSampleSlots (nullptr); }

        /** Plays from position 0 in blocks of the given sizes (cycled) and returns the left channel. */
        std::vector<float> play (int numSamples, const std::vector<int>& blockSizes)
        {
            std::vector<float> out;
            long long played = 0;

            for (size_t b = 0; played < numSamples; ++b)
            {
                const int size = (int) std::min<long long> (blockSizes[b % blockSizes.size()], numSamples - played);
                harness.playHead.ppq = (double) played * bpm / 60.0 / rate;

                const auto& block = harness.renderBlock (size);
                for (int i = 0; i < size; ++i)
                    out.push_back (block.getSample (0, i));

                played += size;
            }

            return out;
        }

        double bpm;
        std::unique_ptr<PulseSampleSlots> clicks = std::make_unique<PulseSampleSlots>();
        ProcessorHarness harness { rate, 4096 };
    };

    /** Sample indices where the signal rises above the threshold after at least 1000 quiet samples,
        before the given end (the next bar's first step lies one sample before the bar's end). */
    std::vector<long long> findOnsets (const std::vector<float>& signal, float threshold, long long end = -1)
    {
        std::vector<long long> onsets;
        long long quiet = 1000;
        const auto last = end < 0 ? (long long) signal.size() : std::min (end, (long long) signal.size());

        for (long long i = 0; i < last; ++i)
        {
            if (std::abs (signal[(size_t) i]) > threshold)
            {
                if (quiet >= 1000)
                    onsets.push_back (i);
                quiet = 0;
            }
            else
            {
                ++quiet;
            }
        }

        return onsets;
    }

    /** Step k begins at the first sample whose position, advanced by one sample, reaches k steps. */
    long long expectedOnset (int k, double samplesPerStep)
    {
        return k == 0 ? 0 : (long long) std::ceil (k * samplesPerStep) - 1;
    }
}

TEST (StepOnsets, ABarOfSixteenthsAtOneHundredTwentyFallsOnTheGrid)
{
    HostLockedClicks clicks (120.0);
    const double samplesPerStep = rate * (1.0 / 16.0) * 240.0 / 120.0;  // 6000
    const auto bar = clicks.play ((int) (16 * samplesPerStep), { 256 });

    const auto onsets = findOnsets (bar, 0.02f, expectedOnset (16, samplesPerStep));
    ASSERT_EQ (onsets.size(), 16u);

    for (int k = 0; k < 16; ++k)
        EXPECT_LE (std::llabs (onsets[(size_t) k] - (long long) std::lround (k * samplesPerStep)), 1) << "step " << k;
}

TEST (StepOnsets, OtherTemposAndBlockSizesFollowTheBeatPosition)
{
    struct Row { double bpm; std::vector<int> blocks; };
    const Row rows[] { { 90.0, { 256 } }, { 174.0, { 1, 100, 512, 33, 4096 } }, { 133.3, { 64, 999 } },
                       { 120.0, { 17, 256, 1024 } } };

    for (const auto& row : rows)
    {
        HostLockedClicks clicks (row.bpm);
        const double samplesPerStep = rate * (1.0 / 16.0) * 240.0 / row.bpm;
        const auto bar = clicks.play ((int) std::ceil (16 * samplesPerStep), row.blocks);

        const auto onsets = findOnsets (bar, 0.02f, expectedOnset (16, samplesPerStep));
        ASSERT_EQ (onsets.size(), 16u) << row.bpm;

        for (int k = 0; k < 16; ++k)
            EXPECT_LE (std::llabs (onsets[(size_t) k] - expectedOnset (k, samplesPerStep)), 1)
                << row.bpm << " bpm, step " << k;
    }
}

TEST (StepOnsets, StoppedHostWithTriggerSyncPlaysNothing)
{
    HostLockedClicks clicks (120.0);
    clicks.harness.playHead.playing = false;

    const auto silence = clicks.play (24000, { 256 });
    EXPECT_TRUE (findOnsets (silence, 0.02f).empty());
}

} // namespace mivex
