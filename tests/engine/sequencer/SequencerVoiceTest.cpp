/*
 * Plays a sequencer voice one sample or one host position at a time and checks which step it
 * stands on, where cycles end, and what the pulse, the noise clock and the fades do at those
 * points. The helpers build a prepared voice and drive it in one of two modes: free running, where
 * renderSample counts samples against samplesPerStep, or host locked, where syncToHostPosition
 * derives the step from a position in quarter notes. Both modes give the same kind of record, so
 * they can be held against one formula for the step order. The later tests set lanes, callbacks
 * and settings directly on the voice, then render up to the sample where the effect must show.
 */
#include "engine/sequencer/SequencerVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace mivex
{
namespace
{
    // Rate that makeVoice prepares each voice with. Expected sample counts follow from it, such as
    // 0.005 * 48000 = 240 samples for the 5 ms fade.
    constexpr double rate = 48000.0;

    // A voice is large (it holds filters, envelopes and the pulse state); tests keep it on the heap.
    std::unique_ptr<SequencerVoice> makeVoice (int steps = 16, bool pendulum = false)
    {
        // The voice is prepared before its length, mode and enabled flag are set, so a test
        // receives it running and standing on step 0.
        auto voice = std::make_unique<SequencerVoice>();
        voice->prepare (rate);
        voice->setStepCount (steps);
        voice->pendulum = pendulum;
        voice->enabled = true;
        return voice;
    }

    // The expected pendulum order: 0 1 .. n-1 n-1 .. 1 0, then again.
    int pendulumOrder (long long k, int count)
    {
        // One pendulum period is 2 * count changes long. With count 4, k = 5 gives m = 5 and step
        // 8 - 5 - 1 = 2, while k = 3 and k = 4 both give 3, the doubled end step.
        const long long m = k % (2LL * count);
        return (int) (m < count ? m : 2LL * count - m - 1);
    }

    // What one step change led to: the step the voice then stands on, and whether that change
    // closed a cycle.
    struct StepRecord
    {
        int step;
        bool cycleEnd;
    };

    /** Counts cycle ends through the pulse randomiser callback. */
    struct CycleEndCounter
    {
        explicit CycleEndCounter (SequencerVoice& v) : voice (v)
        {
            // The voice calls the randomiser at a cycle end only while this switch is on, so
            // without it the count would stay at 0.
            voice.pulseRandomCycle = true;
            // The callback captures this, so the counter must stay where it was built and must
            // outlive all rendering and syncing of the voice. It also takes the place of a
            // randomiser set earlier.
            voice.randomisePulseLane = [this] { ++count; };
        }

        SequencerVoice& voice;
        int count = 0;
    };

    /** Free-running step changes, one per sample. */
    std::vector<StepRecord> freeRunningSteps (int count, bool pendulum, int changes)
    {
        auto voice = makeVoice (count, pendulum);
        // At one sample per step each renderSample call makes exactly one step change, so call j
        // yields change j + 1.
        voice->samplesPerStep = 1.0;
        CycleEndCounter ends (*voice);

        std::vector<StepRecord> out;
        for (int j = 0; j < changes; ++j)
        {
            // The count is compared across a single call, which ties a cycle end to the very
            // change that caused it.
            const int before = ends.count;
            voice->renderSample();
            out.push_back ({ voice->getStep(), ends.count != before });
        }
        return out;
    }

    /** Host-locked step changes at the middle of step k = 1, 2, ... */
    std::vector<StepRecord> hostLockedSteps (int count, bool pendulum, int changes)
    {
        auto voice = makeVoice (count, pendulum);
        voice->hostLocked = true;
        // The call also stores the length in the voice, and syncToHostPosition divides by that
        // stored value, so it has to come before the first sync.
        const double stepLength = voice->sequencerRateToStepLength (0.5f);  // 1/3 of a whole note
        CycleEndCounter ends (*voice);

        // Puts the voice in the middle of step 0 first, so that the first recorded entry is the
        // change to step 1, as in the free-running list. The factor 4 turns whole notes into the
        // quarter notes of the host position.
        voice->syncToHostPosition (0.5 * stepLength * 4.0);
        std::vector<StepRecord> out;
        for (int k = 1; k <= changes; ++k)
        {
            const int before = ends.count;
            // Half a step of distance from either boundary keeps rounding in the position from
            // selecting a neighbouring step.
            voice->syncToHostPosition ((k + 0.5) * stepLength * 4.0);
            out.push_back ({ voice->getStep(), ends.count != before });
        }
        return out;
    }
}

// The index is the value times 25, rounded, with ties going to the even index: 0.5 gives 12.5,
// hence index 12 and 1/3. Values outside 0..1 are not clamped to the nearest end but give 1/8, as
// the last two rows show.
TEST (SequencerVoice, StepLengthTable)
{
    struct Row { float value; double wholeNotes; };
    // The nearest of the 26 notes, as the Sequencer Rate text shows: values near each index x 0.04,
    // the exact values a typed note name gives, and the halves, which go to the even index.
    const Row rows[] {
        { 0.0f, 64.0 }, { 0.015f, 64.0 }, { 0.03f, 32.0 }, { 0.08f, 16.0 }, { 0.13f, 8.0 }, { 0.16f, 4.0 },
        { 0.2f, 3.0 }, { 0.25f, 2.0 }, { 0.28f, 1.0 }, { 0.33f, 3.0 / 4.0 }, { 0.36f, 2.0 / 3.0 },
        { 0.4f, 1.0 / 2.0 }, { 0.44f, 3.0 / 8.0 }, { 0.46f, 1.0 / 3.0 }, { 0.479f, 1.0 / 3.0 }, { 0.5f, 1.0 / 3.0 },
        { 0.52f, 1.0 / 4.0 }, { 0.56f, 3.0 / 16.0 }, { 0.6f, 1.0 / 6.0 }, { 0.64f, 1.0 / 8.0 },
        { 0.65f, 1.0 / 8.0 }, { 0.68f, 3.0 / 32.0 }, { 0.72f, 1.0 / 12.0 }, { 0.76f, 1.0 / 16.0 },
        { 0.8f, 3.0 / 64.0 }, { 0.84f, 1.0 / 24.0 }, { 0.88f, 1.0 / 32.0 }, { 0.92f, 3.0 / 128.0 },
        { 0.96f, 1.0 / 48.0 }, { 0.99f, 1.0 / 64.0 }, { 1.0f, 1.0 / 64.0 }, { -0.5f, 1.0 / 8.0 }, { 1.5f, 1.0 / 8.0 },
    };

    SequencerVoice voice;
    for (const auto& row : rows)
    {
        EXPECT_EQ (voice.sequencerRateToStepLength (row.value), row.wholeNotes) << row.value;
        // The conversion also keeps its result, which is what the host-locked code works with
        // later.
        EXPECT_EQ (voice.getStepLength(), row.wholeNotes);
    }
}

TEST (SequencerVoice, FreeRunningStepsFallOnExactSampleIndices)
{
    // Binary fractions keep the counter exact, so step n starts at sample ceil (n x length) - 1.
    const double lengths[] { 1000.25, 37.375, 6857.125, 2.5 };

    for (double length : lengths)
    {
        auto voice = makeVoice();
        voice->samplesPerStep = length;

        long long n = 0;
        // A change is detected by comparing steps, which works because neighbouring steps differ
        // in a forward sequence of 16. A one-step sequence would show no change at all.
        int step = voice->getStep();
        int mismatches = 0;

        for (long long j = 0; j < 10'000'000; ++j)
        {
            voice->renderSample();

            if (voice->getStep() != step)
            {
                step = voice->getStep();
                ++n;
                // The mismatch counter goes up only on a wrong sample. All of them are counted,
                // but just the first four are printed, since a drifting counter could otherwise
                // report millions.
                if (j != (long long) std::ceil (n * length) - 1 && ++mismatches < 5)
                    ADD_FAILURE() << "length " << length << ": step change " << n << " at sample " << j;
            }
        }

        EXPECT_EQ (mismatches, 0);
        // Guards against lost or extra steps over the whole run: a length of 2.5 must give
        // 4,000,000 changes in 10,000,000 samples.
        EXPECT_EQ (n, (long long) std::floor (10'000'000 / length)) << length;
    }
}

TEST (SequencerVoice, FreeRunningStepsStayOnTheGridAtRatesFromTheKnob)
{
    // Rates that are not binary fractions: each step within one sample of n x length, exact away
    // from the rounding boundaries.
    const double lengths[] { 48000.0 / 7.0, 9.6, 48000.0 / 20.0 * 1.1 };

    for (double length : lengths)
    {
        auto voice = makeVoice();
        voice->samplesPerStep = length;

        long long n = 0;
        int step = voice->getStep();

        for (long long j = 0; j < 2'000'000; ++j)
        {
            voice->renderSample();
            if (voice->getStep() == step)
                continue;

            step = voice->getStep();
            ++n;
            const long double exact = (long double) n * (long double) length;
            const long double fraction = exact - std::floor (exact);
            const auto expected = (long long) std::ceil (exact) - 1;

            // When n x length is nearly whole, a tiny rounding error in the counter can move the
            // change by one sample. That happens with 48000 / 7 at each seventh step, where the
            // product is 48000 n / 7, and with 9.6 at each fifth, so those steps get a tolerance
            // of one.
            if (fraction > 1e-6L && fraction < 1.0L - 1e-6L)
                ASSERT_EQ (j, expected) << "length " << length << " step " << n;
            else
                ASSERT_LE (std::llabs (j - expected), 1) << "length " << length << " step " << n;
        }
    }
}

// After the rate jumps up, the surplus in the counter must shrink to a remainder below the new
// length at once. Playing it off step by step would give a burst of 3000 changes.
TEST (SequencerVoice, AJumpToAFastRateFiresOneStepPerSampleAtMost)
{
    auto voice = makeVoice();
    voice->samplesPerStep = 48000.0;              // one step per second

    for (int j = 0; j < 30000; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->getStep(), 0);

    voice->samplesPerStep = 10.0;                 // the counter holds 3000 steps of the new rate
    std::vector<int> changes;
    int step = voice->getStep();

    for (int j = 0; j < 1000; ++j)
    {
        voice->renderSample();
        if (voice->getStep() != step)
        {
            step = voice->getStep();
            changes.push_back (j);
        }
        // The rule that holds after each render: the counter is below one step length, whatever it
        // held before the jump.
        ASSERT_LT (voice->getSampleCounter(), voice->samplesPerStep);
    }

    // One change at once, then one every 10 samples from the rest of the old count (30001 mod 10).
    ASSERT_EQ (changes.size(), 101u);
    EXPECT_EQ (changes[0], 0);
    for (size_t c = 1; c < changes.size(); ++c)
        EXPECT_EQ (changes[c], 9 + 10 * ((int) c - 1)) << "change " << c;
}

TEST (SequencerVoice, ForwardOrderAndCycleEnds)
{
    for (int count = 1; count <= 16; ++count)
    {
        // Three whole cycles and one change beyond, so the third wrap is also seen to continue
        // with the next step.
        const auto steps = freeRunningSteps (count, false, 3 * count + 1);

        for (size_t j = 0; j < steps.size(); ++j)
        {
            const int k = (int) j + 1;
            EXPECT_EQ (steps[j].step, k % count) << "count " << count << " change " << k;
            // Free running, a one-step sequence ends a cycle at each change, because k % 1 is 0
            // for all k. The host-locked test below expects otherwise.
            EXPECT_EQ (steps[j].cycleEnd, k % count == 0) << "count " << count << " change " << k;
        }
    }
}

TEST (SequencerVoice, HostLockedForwardOrderAndCycleEnds)
{
    for (int count = 1; count <= 16; ++count)
    {
        const auto steps = hostLockedSteps (count, false, 3 * count + 1);

        for (size_t j = 0; j < steps.size(); ++j)
        {
            const int k = (int) j + 1;
            EXPECT_EQ (steps[j].step, k % count) << "count " << count << " step " << k;
            // A one-step sequence never ends a cycle when host locked.
            EXPECT_EQ (steps[j].cycleEnd, count >= 2 && k % count == 0) << "count " << count << " step " << k;
        }
    }
}

// Both modes must match the same formula, so switching between them cannot alter the order. A
// pendulum of one step still has a period of two changes, and here the two modes agree on its
// cycle ends as well.
TEST (SequencerVoice, PendulumOrderAndCycleEndsAgreeInBothModes)
{
    for (int count = 1; count <= 16; ++count)
    {
        const int changes = 6 * count + 3;
        const auto freeSteps = freeRunningSteps (count, true, changes);
        const auto hostSteps = hostLockedSteps (count, true, changes);

        for (int j = 0; j < changes; ++j)
        {
            const long long k = j + 1;
            // With count 4, changes 7 and 8 both land on step 0, and change 8 is the one that ends
            // the cycle.
            const bool cycleEnd = k % (2 * count) == 0;  // the second 0 of each pair

            EXPECT_EQ (freeSteps[(size_t) j].step, pendulumOrder (k, count)) << "free, count " << count << " change " << k;
            EXPECT_EQ (hostSteps[(size_t) j].step, pendulumOrder (k, count)) << "host, count " << count << " step " << k;
            EXPECT_EQ (freeSteps[(size_t) j].cycleEnd, cycleEnd) << "free, count " << count << " change " << k;
            EXPECT_EQ (hostSteps[(size_t) j].cycleEnd, freeSteps[(size_t) j].cycleEnd) << "count " << count << " change " << k;
        }
    }
}

TEST (SequencerVoice, FreePendulumOfFourSteps)
{
    const auto steps = freeRunningSteps (4, true, 17);
    // Written out by hand instead of taken from pendulumOrder, so an error in that helper would
    // show up here.
    const int expected[] { 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 };

    for (size_t j = 0; j < steps.size(); ++j)
    {
        EXPECT_EQ (steps[j].step, expected[j]) << j;
        EXPECT_EQ (steps[j].cycleEnd, j == 7 || j == 15) << j;
    }
}

TEST (SequencerVoice, HostStepFollowsTheFloorOfTheBeatPositionOverBlocks)
{
    struct Row { double bpm; float rateValue; int count; bool pendulum; };
    const Row rows[] { { 120.0, 0.76f, 16, false }, { 137.5, 0.5f, 7, false }, { 60.0, 1.0f, 16, true },
                       { 174.0, 0.6f, 12, true }, { 90.0, 0.0f, 16, false } };
    const int blockSizes[] { 1, 17, 256, 1000, 64, 4096, 3, 511 };

    for (const auto& row : rows)
    {
        auto voice = makeVoice (row.count, row.pendulum);
        voice->hostLocked = true;
        const double stepLength = voice->sequencerRateToStepLength (row.rateValue);
        // A whole note lasts 240 / bpm seconds. At 120 bpm that is 2 s, so a 1/16 step takes 48000
        // * 2 / 16 = 6000 samples.
        voice->samplesPerStep = rate * stepLength * 240.0 / row.bpm;

        const double quartersPerSample = row.bpm / 60.0 / rate;
        // The reference position is computed in long double straight from the sample number, so it
        // gathers no error from repeated addition, unlike hostPosition.
        const long double stepsPerSample = (long double) row.bpm / 60.0L / rate * 0.25L / stepLength;
        long long sample = 0;
        int checked = 0;

        for (int block = 0; block < 400; ++block)
        {
            const int size = blockSizes[block % 8];

            // The block processing sets the host's position at the block start, the render advances it.
            voice->hostPosition = (double) sample * quartersPerSample;

            for (int i = 0; i < size; ++i, ++sample)
            {
                // The position moves on before the sync, so sample number s is checked at position
                // s + 1. That is why x below uses sample + 1.
                voice->hostPosition += quartersPerSample;
                voice->syncToHostPosition (voice->hostPosition);
                // Rendering follows the sync and must not advance the step by its own count while
                // host locked, or the step checks below would fail.
                voice->renderSample();

                const long double x = (long double) (sample + 1) * stepsPerSample;
                const long double fraction = x - std::floor (x);
                if (fraction < 1e-9L || fraction > 1.0L - 1e-9L)
                    continue;  // exactly on a boundary: either side is right

                const auto k = (long long) std::floor (x);
                const int expected = row.pendulum ? pendulumOrder (k, row.count) : (int) (k % row.count);
                ASSERT_EQ (voice->getLastHostStepIndex(), k) << "bpm " << row.bpm << " sample " << sample;
                ASSERT_EQ (voice->getStep(), expected) << "bpm " << row.bpm << " sample " << sample;
                ASSERT_NEAR (voice->getHostStepPhase(), (double) fraction, 1e-6);
                ++checked;
            }
        }

        // Makes sure the boundary skip has not swallowed the comparison: each row runs 297,400
        // samples, and nearly all of them should be checked.
        EXPECT_GT (checked, 100000);
    }
}

TEST (SequencerVoice, HostPositionsWithinOneStepMakeNoStepChange)
{
    auto voice = makeVoice();
    voice->hostLocked = true;
    voice->sequencerRateToStepLength (0.76f);     // a 1/16 note: a quarter of a quarter note
    voice->samplesPerStep = 6000.0;
    CycleEndCounter ends (*voice);

    // One quarter note is 0.25 whole notes, and 0.25 / (1/16) = 4.
    voice->syncToHostPosition (1.0);              // step 4
    ASSERT_EQ (voice->getStep(), 4);
    ASSERT_EQ (voice->getPreviousStep(), 0);

    voice->syncToHostPosition (1.1);
    voice->syncToHostPosition (1.2);
    EXPECT_EQ (voice->getStep(), 4);
    // A second change into step 4 would have made the previous step 4 as well, so the 0 shows that
    // the later syncs left the step alone.
    EXPECT_EQ (voice->getPreviousStep(), 0);      // no further step change
    // 1.2 quarters are 0.3 whole notes, or 4.8 steps, which leaves a phase of 0.8. The sample
    // counter is kept in line with it as phase times samplesPerStep.
    EXPECT_NEAR (voice->getHostStepPhase(), 0.8, 1e-9);
    EXPECT_NEAR (voice->getSampleCounter(), 0.8 * 6000.0, 1e-6);
}

TEST (SequencerVoice, NegativeHostPositionSelectsTheLastStepWithoutAStepChange)
{
    auto voice = makeVoice (12);
    voice->hostLocked = true;
    // Step 11 is switched on so that a real step change would start the pulse. Its silence shows
    // that a position before the song start only selects the step.
    voice->setPulseStep (11, true);
    CycleEndCounter ends (*voice);

    voice->syncToHostPosition (-0.5);
    EXPECT_EQ (voice->getStep(), 11);
    EXPECT_EQ (ends.count, 0);
    EXPECT_FALSE (voice->pulse.isPlaying());
    EXPECT_EQ (voice->getLastHostStepIndex(), SequencerVoice::noHostStep);
}

TEST (SequencerVoice, HostStepIndexDoesNotOverflowOnLongSessions)
{
    auto voice = makeVoice();
    voice->hostLocked = true;
    const double stepLength = voice->sequencerRateToStepLength (1.0f);  // 1/64: sixteen steps a quarter

    // Step 3'200'000'005 lies far beyond the range of a 32-bit index.
    const long long k = 3'200'000'005LL;
    voice->syncToHostPosition ((k + 0.5) * stepLength * 4.0);
    EXPECT_EQ (voice->getLastHostStepIndex(), k);
    // 3,200,000,005 mod 16 is 5. With sixteen steps a quarter the position is an exact binary
    // fraction, so no rounding blurs the index.
    EXPECT_EQ (voice->getStep(), (int) (k % 16));

    voice->syncToHostPosition ((k + 1.5) * stepLength * 4.0);
    EXPECT_EQ (voice->getLastHostStepIndex(), k + 1);
    EXPECT_EQ (voice->getStep(), (int) ((k + 1) % 16));
}

TEST (SequencerVoice, HostPositionsThatAreNotNumbersAreIgnored)
{
    auto voice = makeVoice();
    voice->hostLocked = true;
    voice->syncToHostPosition (2.0);
    const int step = voice->getStep();

    voice->syncToHostPosition (std::numeric_limits<double>::quiet_NaN());
    voice->syncToHostPosition (std::numeric_limits<double>::infinity());
    // A finite value can be just as unusable: 1e300 quarters is far beyond what a 64-bit step
    // index can hold.
    voice->syncToHostPosition (1.0e300);
    EXPECT_EQ (voice->getStep(), step);
}

TEST (SequencerVoice, DisabledVoiceIsSilentAndStandsStill)
{
    auto voice = makeVoice();
    voice->samplesPerStep = 10.0;
    for (int s = 0; s < 16; ++s)
    {
        voice->setPulseStep (s, true);
        voice->setNoiseStep (s, true);
    }

    // 25 samples at 10 per step leave the voice on step 2 with 5 in the counter, a state in
    // mid-step that the pause has to preserve.
    for (int j = 0; j < 25; ++j)
        voice->renderSample();
    const int step = voice->getStep();
    const double counter = voice->getSampleCounter();

    // Switched off, the sequence stands still at once; the sound fades out within 5 ms and is then
    // exactly silent, with the pulse standing still too.
    voice->enabled = false;
    const int fadeSamples = (int) std::ceil (0.005 * voice->getSampleRate()) + 1;
    for (int j = 0; j < fadeSamples; ++j)
        voice->renderSample();

    // Read after the fade and not before, because the pulse keeps running while the sound fades
    // out.
    const double readPosition = voice->pulse.getReadPosition();
    for (int j = 0; j < 10000; ++j)
        ASSERT_EQ (voice->renderSample(), 0.0f);

    EXPECT_EQ (voice->getStep(), step);
    EXPECT_EQ (voice->getSampleCounter(), counter);
    EXPECT_EQ (voice->pulse.getReadPosition(), readPosition);

    // Switched on again it continues where it stood: 5 more samples finish the step.
    voice->enabled = true;
    for (int j = 0; j < 4; ++j)
        voice->renderSample();
    EXPECT_EQ (voice->getStep(), step);
    voice->renderSample();
    EXPECT_EQ (voice->getStep(), step + 1);
}

// Switched back on, what stood still fades in over the same 5 ms as it faded out: from silence,
// no faster than a straight 5 ms ramp of its level, and all the way within those 5 ms. The pulse
// holds one level here (a slot of 0.5 in one long step, its high-pass slowed down to 1 Hz).
TEST (SequencerVoice, SwitchedBackOnItFadesInOverFiveMilliseconds)
{
    // The slots belong to the test and the voice gets a bare pointer, so they must stay alive for
    // as long as it renders. Being declared before the voice, they are destroyed after it.
    auto slots = std::make_unique<PulseSampleSlots>();
    for (auto& slot : slots->samples)
        std::fill (slot.begin(), slot.end(), 0.5f);

    auto voice = makeVoice();
    voice->setSampleSlots (slots.get());
    voice->pulse.updateStart (0.0);
    // Long enough that no step change falls into the few thousand samples rendered here.
    voice->samplesPerStep = 1.0e6;
    voice->setPulseStep (0, true);
    voice->pulseVolume.setCurrentAndTarget (1.0f);
    // With the noise at zero the output is the pulse alone, which makes its level a usable
    // reference for the fade.
    voice->noiseVolume.setCurrentAndTarget (0.0f);

    voice->renderSample();                          // the first step, which retunes the high-pass
    voice->pulseHighPass.setCutoffNow (1.0f);
    float level = 0.0f;
    for (int j = 0; j < 1000; ++j)
        level = voice->renderSample();
    ASSERT_GT (level, 0.3f);

    voice->enabled = false;
    for (int j = 0; j < 1000; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->renderSample(), 0.0f);

    voice->enabled = true;
    const int fadeLength = (int) std::lround (0.005 * rate);
    float previous = 0.0f;
    for (int j = 0; j <= fadeLength; ++j)
    {
        const float out = voice->renderSample();
        // Starting from previous = 0 also bounds the very first sample, so a jump at switch-on
        // fails. The limit is the slope of a straight ramp over 240 samples plus 5 percent.
        ASSERT_LE (std::abs (out - previous), 1.05f * level / (float) fadeLength) << "sample " << j;
        previous = out;
    }
    // The upper limit alone would also pass a fade that is far too slow, or silence, so the end
    // level is checked too.
    EXPECT_GT (previous, 0.8f * level);
}

TEST (SequencerVoice, ShrinkingTheLengthMovesToTheNewLastStepGoingDown)
{
    auto voice = makeVoice (16);
    voice->samplesPerStep = 1.0;
    for (int j = 0; j < 12; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->getStep(), 12);

    voice->setStepCount (8);
    // Step 12 no longer exists in a length of 8, so the voice moves to step 7 inside setStepCount
    // itself, without a render in between. The direction turns to -1, and the next step follows
    // it.
    EXPECT_EQ (voice->getStep(), 7);
    EXPECT_EQ (voice->direction, -1);
    EXPECT_EQ (voice->getNextStep(), 6);

    voice->setStepCount (0);                      // clamped to one step
    EXPECT_EQ (voice->getStepCount(), 1);
    EXPECT_EQ (voice->getStep(), 0);
    EXPECT_EQ (voice->getNextStep(), 0);
}

TEST (SequencerVoice, ALaneDrawnAtTheCycleEndSoundsOnThatStep)
{
    auto voice = makeVoice (4);
    voice->samplesPerStep = 1.0;
    voice->pulseRandomCycle = true;
    // The lane is empty until this callback switches step 0 on. The pulse can sound there only if
    // the voice calls it before reading the lane for the new step.
    voice->randomisePulseLane = [&v = *voice] { v.setPulseStep (0, true); };

    for (int j = 0; j < 3; ++j)
        voice->renderSample();
    EXPECT_FALSE (voice->pulse.isPlaying());

    voice->renderSample();                        // the wrap to step 0 draws the lane first
    EXPECT_EQ (voice->getStep(), 0);
    EXPECT_TRUE (voice->pulse.isPlaying());
}

TEST (SequencerVoice, RandomCycleSwitchesAndEmptyCallbacks)
{
    auto voice = makeVoice (2);
    voice->samplesPerStep = 1.0;
    int pulseCalls = 0, noiseCalls = 0;
    voice->randomisePulseLane = [&] { ++pulseCalls; };
    voice->randomiseNoiseLane = [&] { ++noiseCalls; };

    // Two steps at one sample each give a cycle end on each second render, so 8 renders make 4
    // calls. The pulse switch was not turned on, and its callback stays uncalled although it is
    // set.
    voice->noiseRandomCycle = true;
    for (int j = 0; j < 8; ++j)
        voice->renderSample();
    EXPECT_EQ (pulseCalls, 0);
    EXPECT_EQ (noiseCalls, 4);

    voice->randomiseNoiseLane = nullptr;          // an empty callback is skipped
    for (int j = 0; j < 8; ++j)
        voice->renderSample();
    EXPECT_EQ (noiseCalls, 4);
}

TEST (SequencerVoice, PulseStartsOnPulseStepsAndFadesOnOthers)
{
    auto voice = makeVoice (4);
    voice->samplesPerStep = 100.0;
    voice->setPulseStep (1, true);

    auto slots = std::make_unique<PulseSampleSlots>();
    for (auto& slot : slots->samples)
        for (auto& s : slot)
            s = 0.5f;
    voice->setSampleSlots (slots.get());
    voice->pulse.updateStart (0.0);

    // The 100th render is the one that makes the change, so the loop ends on the first sample of
    // step 1, right where the pulse starts.
    for (int j = 0; j < 100; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->getStep(), 1);
    EXPECT_TRUE (voice->pulse.isPlaying());
    EXPECT_FALSE (voice->pulse.isFading());

    for (int j = 0; j < 100; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->getStep(), 2);
    // Step 2 is off, so the pulse is faded and not cut: it is still in its fade on this first
    // sample.
    EXPECT_TRUE (voice->pulse.isFading());
}

// Only the doubled top step keeps its draw. The doubled 0 at the bottom is a cycle end, and there
// a new position is drawn.
TEST (SequencerVoice, RandomCrossfadeIsKeptOnThePendulumsRepeatedEndStep)
{
    auto voice = makeVoice (4, true);
    voice->samplesPerStep = 1.0;
    voice->pulseRandomStep = true;
    for (int s = 0; s < 4; ++s)
        voice->setPulseStep (s, true);

    // Changes 1..8 play 1 2 3 3 2 1 0 0; the repeated 3 keeps its position, the cycle end draws anew.
    std::vector<float> positions;
    for (int j = 0; j < 8; ++j)
    {
        voice->renderSample();
        positions.push_back (voice->pulse.getCrossfadePosition());
    }

    EXPECT_EQ (positions[3], positions[2]);
    EXPECT_NE (positions[4], positions[3]);
    EXPECT_NE (positions[7], positions[6]);
    for (size_t j = 1; j < positions.size(); ++j)
    {
        if (j == 3)
            continue;

        // Plain random draws could come arbitrarily close to each other, so this bound relies on
        // the voice keeping each new position at least 0.001 away from the last.
        EXPECT_GE (std::abs (positions[j] - positions[j - 1]), 0.001f) << j;
    }
}

TEST (SequencerVoice, CrossfadeSettingPlaysWhenRandomStepIsOff)
{
    auto voice = makeVoice (4);
    voice->samplesPerStep = 1.0;
    voice->crossfadeSetting = 0.3f;
    voice->setPulseStep (1, true);

    // The first render moves to step 1, whose pulse takes the setting over unchanged, so the
    // floats can be compared exactly.
    voice->renderSample();
    EXPECT_EQ (voice->pulse.getCrossfadePosition(), 0.3f);
}

TEST (SequencerVoice, RandomNoiseClockIsLogUniformAndKeptOnTheRepeatedEndStep)
{
    auto voice = makeVoice (4, true);
    voice->samplesPerStep = 1.0;
    voice->noiseRandomStep = true;
    for (int s = 0; s < 4; ++s)
        voice->setNoiseStep (s, true);

    std::vector<float> clocks;
    int below200 = 0, total = 0;

    for (int j = 0; j < 8000; ++j)
    {
        voice->renderSample();
        const float clock = voice->getNoiseClock();
        // The small factors allow for float rounding at the two ends of the range.
        ASSERT_GE (clock, 20.0f * 0.9999f);
        ASSERT_LE (clock, 20000.0f * 1.0001f);
        if (j < 8)
            clocks.push_back (clock);
        // Samples that draw nothing would count an old value twice. Leaving them out gives 7999 -
        // 1000 = 6999 draws.
        if (j != 0 && j % 8 != 4)                  // the first step and the repeated 3 draw nothing
        {
            ++total;
            below200 += clock < 200.0f ? 1 : 0;
        }
    }

    // Sample j plays the step of change j (0 1 2 3 3 2 ...): the repeated 3 keeps its clock.
    EXPECT_NE (clocks[3], clocks[2]);
    EXPECT_EQ (clocks[4], clocks[3]);
    EXPECT_NE (clocks[5], clocks[4]);

    // Log-uniform: 20..200 Hz is one third of the range.
    EXPECT_NEAR ((double) below200 / total, 1.0 / 3.0, 0.03);
}

TEST (SequencerVoice, RestartReturnsToTheFirstStep)
{
    auto voice = makeVoice (8);
    voice->samplesPerStep = 3.0;
    voice->setPulseStep (0, true);
    voice->setPulseStep (5, true);
    voice->hostLocked = false;

    // At 3 samples per step, 15 renders reach step 5 and the 16th leaves 1 in the counter, so the
    // restart has both a step and a partial count to clear.
    for (int j = 0; j < 16; ++j)
        voice->renderSample();
    ASSERT_EQ (voice->getStep(), 5);
    ASSERT_TRUE (voice->pulse.isPlaying());

    voice->restart();
    EXPECT_EQ (voice->getStep(), 0);
    EXPECT_EQ (voice->getPreviousStep(), 0);
    EXPECT_EQ (voice->getNextStep(), 0);
    EXPECT_EQ (voice->getSampleCounter(), 0.0);
    EXPECT_EQ (voice->getLastHostStepIndex(), SequencerVoice::noHostStep);
    // Step 0 is on in the lane, yet the restart itself starts no pulse. It stops the old one and
    // moves its read position back to the start.
    EXPECT_FALSE (voice->pulse.isPlaying());
    EXPECT_EQ (voice->pulse.getReadPosition(), voice->pulse.getStartPosition());
    // Position and playback are reset, but the length, the rate and the lanes are settings and
    // survive.
    EXPECT_EQ (voice->getStepCount(), 8);
    EXPECT_EQ (voice->samplesPerStep, 3.0);
    EXPECT_TRUE (voice->pulseStepOn (5));
}

TEST (SequencerVoice, PrepareReleasesAHeldNoiseAndKeepsTheLanes)
{
    auto voice = makeVoice (4);
    voice->soundEnvelope.legato = true;
    voice->soundEnvelope.trigger (true);
    voice->setNoiseStep (2, true);
    voice->direction = -1;

    // Preparing again puts the held envelope at the start of its decay, while the lanes and the
    // direction stay as they were.
    voice->prepare (44100.0);
    EXPECT_EQ (voice->soundEnvelope.state, NoiseEnvelope::decaying);
    EXPECT_EQ (voice->soundEnvelope.position, 0);
    EXPECT_TRUE (voice->noiseStepOn (2));
    EXPECT_EQ (voice->direction, -1);
    // Lengths given in milliseconds are recomputed for the new rate: 10 ms is 441 samples at 44100
    // Hz.
    EXPECT_EQ (voice->soundEnvelope.attackLength, (int) (10.0 * 44100.0 / 1000.0));
}

// Switched off, both fades shrink to a single sample and not to zero. Switched on, they last 6 ms
// and 3 ms, which is 288 and 144 samples at 48000 Hz.
TEST (SequencerVoice, PulseFadeoutSettingSwitchesBothFades)
{
    auto voice = makeVoice();

    voice->setPulseFadeout (false);
    voice->prepare (48000.0);
    EXPECT_EQ (voice->pulse.getFadeOutLength(), 1);
    EXPECT_EQ (voice->pulse.getEndFadeLength(), 1);

    voice->setPulseFadeout (true);
    voice->prepare (48000.0);
    EXPECT_EQ (voice->pulse.getFadeOutLength(), 288);
    EXPECT_EQ (voice->pulse.getEndFadeLength(), 144);
}

} // namespace mivex
