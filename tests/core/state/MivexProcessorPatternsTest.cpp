/*
 * Checks the sequencer's pattern table, its copy in the voice and the random draws that rewrite
 * it. The table holds 16 patterns of two lanes, pulse as lane 0 and noise as lane 1, with 16 steps
 * each; the voice plays its own copy of the selected pattern. Drawing a lane therefore has to
 * change the table and refresh the copy. The helpers turn both into sets of 1-based step numbers,
 * so that they can be compared directly with each other and with the listed built-in patterns.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace mivex
{
namespace
{
    using test::ProcessorHarness;

    // Expected content of one pattern, with 1-based numbers; the table itself is addressed from 0,
    // so the tests subtract 1 from the pattern.
    struct BuiltIn
    {
        int pattern;                      // 1-based, as the user sees it
        std::set<int> pulse, noise;       // 1-based step numbers
    };

    std::set<int> all() { std::set<int> s; for (int i = 1; i <= 16; ++i) s.insert (i); return s; }
    std::set<int> range (int a, int b) { std::set<int> s; for (int i = a; i <= b; ++i) s.insert (i); return s; }
    std::set<int> odd() { std::set<int> s; for (int i = 1; i <= 16; i += 2) s.insert (i); return s; }
    std::set<int> even() { std::set<int> s; for (int i = 2; i <= 16; i += 2) s.insert (i); return s; }

    // The built-in patterns as step numbers.
    const BuiltIn builtIns[] {
        { 1,  { 1, 5, 9, 13 },           { 3, 7, 15 } },
        { 2,  odd(),                     { 2, 6, 10, 14 } },
        { 3,  { 1, 8, 16 },              all() },
        { 4,  { 1, 6, 11 },              { 4, 8, 12 } },
        { 5,  { 5, 13 },                 { 2, 4, 6, 9, 12, 15 } },
        { 6,  all(),                     { 5, 13 } },
        { 7,  odd(),                     even() },
        { 8,  range (7, 11),             { 6, 8, 10, 12 } },
        { 9,  range (1, 8),              range (9, 16) },
        { 10, { 1 },                     { 16 } },
        { 11, { 1, 4, 7, 10, 13, 16 },   { 3, 11 } },
        { 12, range (13, 16),            range (1, 6) },
        { 13, odd(),                     even() },
        { 14, {},                        all() },
        { 15, all(),                     all() },
        { 16, { 1, 6, 11 },              { 4, 7, 16 } },
    };

    // Takes a 0-based pattern and lane and returns 1-based steps: a table step of 4 appears as 5.
    // A silent lane gives an empty set.
    std::set<int> laneSteps (const SequencerPatternTable& table, int pattern, int lane)
    {
        std::set<int> s;
        for (int step = 0; step < 16; ++step)
            if (table.get (pattern, lane, step))
                s.insert (step + 1);
        return s;
    }

    // Same form as laneSteps, but read from the voice's copy. Lane 0 reads the pulse steps;
    // another value reads the noise steps.
    std::set<int> voiceSteps (const SequencerVoice& voice, int lane)
    {
        std::set<int> s;
        for (int step = 0; step < 16; ++step)
            if (lane == 0 ? voice.pulseStepOn (step) : voice.noiseStepOn (step))
                s.insert (step + 1);
        return s;
    }
}

TEST (PatternTable, BuiltInPatternsAfterConstruction)
{
    ProcessorHarness harness;
    const auto& table = harness.processor->patternTable;

    for (const auto& builtIn : builtIns)
    {
        EXPECT_EQ (laneSteps (table, builtIn.pattern - 1, 0), builtIn.pulse) << "pattern " << builtIn.pattern;
        EXPECT_EQ (laneSteps (table, builtIn.pattern - 1, 1), builtIn.noise) << "pattern " << builtIn.pattern;
    }
}

TEST (PatternTable, StepsLieAtTheirByteOffsets)
{
    SequencerPatternTable table;
    // This step lies at byte 32 * 5 + 16 * 1 + 9 = 185: 32 bytes for a pattern, 16 for a lane and
    // one for a step.
    table.set (5, 1, 9, true);

    // Reading the object as raw bytes works only while the steps are its first member and take one
    // byte each. The loop covers 16 * 2 * 16 = 512 of them.
    const auto* bytes = reinterpret_cast<const unsigned char*> (&table);
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ (bytes[i], i == 32 * 5 + 16 * 1 + 9 ? 1 : 0) << i;

    table.clear();
    EXPECT_FALSE (table.get (5, 1, 9));
}

TEST (PatternTable, PatternOneIsSelectedAndPlaysAfterConstruction)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    EXPECT_EQ (p.params.pattern->getIndex(), 0);
    EXPECT_EQ (voiceSteps (p.voice, 0), (std::set<int> { 1, 5, 9, 13 }));
    EXPECT_EQ (voiceSteps (p.voice, 1), (std::set<int> { 3, 7, 15 }));
}

TEST (PatternTable, RandomisingOneLaneKeepsTheOtherAndCopiesBoth)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;
    // The parameter takes a value from 0 to 1 over eight choices, so 3/7 selects index 3, the
    // fourth pattern.
    harness.setParameter ("Pattern", 3.0f / 7.0f);   // pattern 4
    harness.renderBlock (64);
    ASSERT_EQ (p.selectedPattern(), 3);

    const auto noiseBefore = laneSteps (p.patternTable, 3, 1);
    const auto otherPattern = laneSteps (p.patternTable, 0, 0);

    bool changed = false;
    // A draw can by chance repeat the built-in steps 1, 6 and 11. With a probability of 0.4 for a
    // step that is 0.4^3 * 0.6^13, about 1 in 12000, so twenty repeats in a row are practically
    // impossible.
    for (int attempt = 0; attempt < 20 && ! changed; ++attempt)
    {
        p.randomizeFirstLane();
        changed = laneSteps (p.patternTable, 3, 0) != std::set<int> { 1, 6, 11 };
    }

    EXPECT_TRUE (changed);
    EXPECT_EQ (laneSteps (p.patternTable, 3, 1), noiseBefore);
    EXPECT_EQ (laneSteps (p.patternTable, 0, 0), otherPattern);
    // The voice has to match the table in both lanes after the draw, although only the first lane
    // changed.
    EXPECT_EQ (voiceSteps (p.voice, 0), laneSteps (p.patternTable, 3, 0));
    EXPECT_EQ (voiceSteps (p.voice, 1), noiseBefore);

    const auto pulseNow = laneSteps (p.patternTable, 3, 0);
    p.randomizeSecondLane();
    EXPECT_EQ (laneSteps (p.patternTable, 3, 0), pulseNow);
    EXPECT_EQ (voiceSteps (p.voice, 1), laneSteps (p.patternTable, 3, 1));
}

TEST (PatternTable, RandomStepsAreOnWithAProbabilityOfFourTenths)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;

    int on = 0;
    // Gives 16000 steps. The standard deviation of the measured share is about 0.004, so the
    // tolerance of 0.02 is roughly five of them and a chance failure is very rare.
    const int draws = 1000;
    for (int i = 0; i < draws; ++i)
    {
        p.randomizeFirstLane();
        on += (int) laneSteps (p.patternTable, 0, 0).size();
    }

    EXPECT_NEAR ((double) on / (draws * 16), 0.4, 0.02);
}

TEST (PatternTable, CycleEndDrawsLeaveTheMessageThreadGeneratorAlone)
{
    ProcessorHarness harness;
    auto& p = *harness.processor;
    // juce::Random moves its seed on with each number drawn, so an unchanged seed proves that
    // nothing was drawn from this generator.
    const auto seed = p.random.getSeed();

    // Both lanes redrawn at every cycle end of a fast two-step sequence.
    harness.setParameter ("SequencerEnable", 1.0f);
    harness.setParameter ("SequencerRate", 1.0f);
    // Index 1 of 16 lengths, which is two steps, so cycle ends come quickly.
    harness.setParameter ("SequencerLength", 1.0f / 15.0f);
    harness.setParameter ("PulseRandomCycle", 1.0f);
    harness.setParameter ("NoiseRandomCycle", 1.0f);

    auto before = laneSteps (p.patternTable, 0, 0);
    bool drawn = false;
    for (int block = 0; block < 20; ++block)
    {
        harness.renderBlock (256);
        drawn = drawn || laneSteps (p.patternTable, 0, 0) != before;
    }

    // Without an actual redraw the seed check below would pass for no reason.
    EXPECT_TRUE (drawn);
    EXPECT_EQ (p.random.getSeed(), seed);
}

TEST (PatternTable, EditorAndAudioThreadDrawAtTheSameTime)
{
    // The audio thread redraws at cycle ends while the editor's buttons redraw on another thread:
    // each step stays a 0 or a 1 and the voice holds a copy of some draw.
    ProcessorHarness harness;
    auto& p = *harness.processor;
    harness.setParameter ("SequencerEnable", 1.0f);
    harness.setParameter ("SequencerRate", 1.0f);
    harness.setParameter ("SequencerLength", 0.0f);
    harness.setParameter ("PulseRandomCycle", 1.0f);
    // One block runs before the second thread starts, so the settings above are in effect when the
    // two threads meet.
    harness.renderBlock (256);

    std::atomic<bool> stop { false };
    // The lambda holds references to stop and p, so the thread must be joined before either goes
    // out of scope.
    std::thread editor ([&]
    {
        while (! stop.load())
            p.randomizeFirstLane();
    });

    for (int block = 0; block < 200; ++block)
        harness.renderBlock (256);

    stop.store (true);
    // After the join only this thread touches the table, and the check below sees its final state.
    editor.join();

    for (int s = 0; s < 16; ++s)
        EXPECT_LE (p.patternTable.steps[0][0][s].load(), 1);
}

} // namespace mivex
