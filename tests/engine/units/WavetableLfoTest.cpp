/*
 * Checks the LFO against references worked out separately here: closed formulas for the fixed
 * tables, a seeded generator for the random levels, and a double-precision smoother for the
 * rendered output. A rendered value takes a table read at the current phase, passes it through the
 * smoother and then scales it by the depth. Reference and LFO advance in lockstep from a fresh
 * start, so one extra or missing sample on either side shifts every later comparison. Depth is set
 * after prepare, because prepare ends a glide that is still running.
 */
#include "engine/units/WavetableLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using mivex::WavetableLfo;

namespace
{

constexpr double pi = 3.14159265358979323846;

/** The one-pole output smoother at 100 Hz, in double precision. */
struct ReferenceSmoother
{
    // The feedback factor depends on the rate: at 1024 Hz it is exp(-0.614), about 0.54, while at
    // 48 kHz it is about 0.987.
    explicit ReferenceSmoother (double rate) : a (std::exp (-2.0 * pi * 100.0 / rate)) {}

    double step (double x)
    {
        // y carries over between calls and starts at 0, so the first output is already a fraction
        // of the first input.
        y = a * y + (1.0 - a) * x;
        return y;
    }

    double a, y = 0.0;
};

/** The random levels that an LFO seeded with the given value draws, two per cycle. */
std::vector<float> randomLevels (juce::int64 seed, int count)
{
    // The same seed gives the same sequence, so these levels match the LFO's only if it draws in
    // the same order and scales each draw the same way, from [0, 1) to [-1, 1).
    juce::Random r (seed);
    std::vector<float> levels;

    for (int i = 0; i < count; ++i)
        levels.push_back (2.0f * r.nextFloat() - 1.0f);

    return levels;
}

} // namespace

TEST (WavetableLfo, FixedTablesFollowTheirFormulas)
{
    const WavetableLfo lfo;

    struct Row
    {
        int table;
        std::function<double (int)> value;   // k = 0..1023
        // Entry 1024 lies past the range of the formulas and has its own value. For saw and square
        // it differs from entry 0, which is -1 and 1.
        double lastEntry;
    };

    const Row rows[] {
        { WavetableLfo::sine, [] (int k) { return std::sin (k / 1024.0 * 2.0 * pi); }, 0.0 },
        { WavetableLfo::triangle, [] (int k) {
              // k = 300 falls in quarter 1 with kk = 44, which gives (256 - 44) / 256 = 0.828 on
              // the falling side.
              const int quarter = k / 256, kk = k % 256;
              switch (quarter)
              {
                  case 0:  return kk / 256.0;
                  case 1:  return (256 - kk) / 256.0;
                  case 2:  return -kk / 256.0;
                  default: return -(256 - kk) / 256.0;
              }
          }, 0.0 },
        { WavetableLfo::saw, [] (int k) { return 2.0 * k / 1023.0 - 1.0; }, 0.0 },
        { WavetableLfo::square, [] (int k) { return k < 512 ? 1.0 : -1.0; }, 0.0 },
    };

    for (const auto& row : rows)
    {
        for (int k = 0; k < 1024; ++k)
            ASSERT_NEAR (lfo.getTableValue (row.table, k), row.value (k), 2.0e-7) << "table " << row.table << " k " << k;

        EXPECT_NEAR (lfo.getTableValue (row.table, 1024), row.lastEntry, 1.0e-6) << "table " << row.table;
    }

    // The landmarks that the shapes are built around.
    EXPECT_EQ (lfo.getTableValue (WavetableLfo::triangle, 256), 1.0f);
    EXPECT_EQ (lfo.getTableValue (WavetableLfo::triangle, 768), -1.0f);
    EXPECT_EQ (lfo.getTableValue (WavetableLfo::saw, 0), -1.0f);
    EXPECT_EQ (lfo.getTableValue (WavetableLfo::saw, 1023), 1.0f);
}

TEST (WavetableLfo, RandomTableHoldsTwoLevelsPerCycle)
{
    const WavetableLfo lfo;
    const float first = lfo.getTableValue (WavetableLfo::randomStep, 0);
    const float second = lfo.getTableValue (WavetableLfo::randomStep, 512);

    // The loop includes entry 1024, which must hold the second level and not the first level of
    // the next cycle.
    for (int k = 0; k <= 1024; ++k)
    {
        ASSERT_EQ (lfo.getTableValue (WavetableLfo::randomStep, k), k < 512 ? first : second) << k;
        ASSERT_GE (lfo.getTableValue (WavetableLfo::randomStep, k), -1.0f);
        ASSERT_LT (lfo.getTableValue (WavetableLfo::randomStep, k), 1.0f);
    }
}

TEST (WavetableLfo, DepthGlidesInUntilPrepared)
{
    WavetableLfo lfo;
    EXPECT_EQ (lfo.depth.target, 1.0f);
    EXPECT_EQ (lfo.depth.current, 0.01f);
    EXPECT_EQ (lfo.depth.countdown, 441);

    // prepare jumps the depth to its target and sets the ramp length from the sample rate: 480
    // steps at 48 kHz last 10 ms.
    lfo.prepare (48000.0);
    EXPECT_FALSE (lfo.depth.isRamping());
    EXPECT_EQ (lfo.depth.current, 1.0f);
    EXPECT_EQ (lfo.depth.steps, 480);
}

TEST (WavetableLfo, RateIsFlooredAndAnUnchangedRateIsIgnored)
{
    WavetableLfo lfo;
    lfo.prepare (48000.0);

    lfo.setRate (0.0f);
    EXPECT_EQ (lfo.getRate(), 0.01f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 0.01f / 48000.0f * 1024.0f);

    lfo.setRate (3.0f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 3.0f / 48000.0f * 1024.0f);

    // setRateNow stores the value without the floor, which makes it possible to show that setRate
    // returns early for an equal rate.
    lfo.setRateNow (0.001f);
    EXPECT_EQ (lfo.getRate(), 0.001f);
    lfo.setRate (0.001f);   // equal to the stored rate: no floor applied
    EXPECT_EQ (lfo.getRate(), 0.001f);

    // The rate survives a new sample rate.
    lfo.setRate (2.0f);
    lfo.prepare (96000.0);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 2.0f / 96000.0f * 1024.0f);
}

TEST (WavetableLfo, RandomStepRedrawsExactlyAtTheWrapAndSmoothsItsEdges)
{
    // 1 Hz at 1024 Hz: the phase advances by exactly one table entry per sample.
    constexpr double rate = 1024.0;
    constexpr juce::int64 seed = 1234;

    for (bool bipolar : { false, true })
    {
        // No rate is set, so the test relies on a new LFO running at 1 Hz.
        WavetableLfo lfo;
        lfo.prepare (rate);
        lfo.setRandomSeed (seed);
        lfo.startPhase = 1024;   // the first read wraps at once and draws from the seed
        lfo.depth.setCurrentAndTarget (0.8f);

        const auto levels = randomLevels (seed, 8);
        ReferenceSmoother smoother (rate);

        for (int n = 0; n < 4 * 1024; ++n)
        {
            const int cycle = n / 1024, index = n % 1024;
            // Sample 1600 is in cycle 1 at index 576, the second half, so it takes level 2 * 1 + 1
            // = 3.
            const float level = levels[(size_t) (2 * cycle + (index < 512 ? 0 : 1))];
            const double y = smoother.step (level);
            // Bipolar output scales around 0, unipolar output is first moved to 0..1: y = -0.5
            // gives -0.4 or 0.2.
            const double expected = bipolar ? y * 0.8 : (y + 1.0) / 2.0 * 0.8;

            const float got = bipolar ? lfo.nextRandomStepBipolar() : lfo.nextRandomStep();
            ASSERT_NEAR (got, expected, 2.0e-6) << (bipolar ? "bipolar " : "") << "sample " << n;
        }
    }
}

TEST (WavetableLfo, RandomStepStaysInRangeWhateverTheRate)
{
    // A rate above the sample rate, and a negative one, must not read past the table.
    for (float hz : { 3.0f, 30000.0f, 200000.0f, -50.0f })
    {
        WavetableLfo lfo;
        lfo.prepare (44100.0);
        // setRate would raise -50 to its floor, so the rate goes in directly. 200000 Hz moves the
        // phase by about 4644 entries a sample, more than four whole tables.
        lfo.setRateNow (hz);

        for (int n = 0; n < 20000; ++n)
        {
            const float u = lfo.nextRandomStep();
            const float b = lfo.nextRandomStepBipolar();
            const float s = lfo.nextSine();
            // A NaN fails here as well, because both comparisons are then false.
            ASSERT_TRUE (u >= 0.0f && u <= 1.0f) << hz;
            ASSERT_TRUE (b >= -1.0f && b <= 1.0f) << hz;
            ASSERT_TRUE (s >= 0.0f && s <= 1.0f) << hz;
        }
    }
}

TEST (WavetableLfo, SineInterpolatesTheTableAndDepthScalesAroundOneHalf)
{
    constexpr double rate = 44100.0;

    for (float depth : { 1.0f, 0.3f, 0.0f })
    {
        WavetableLfo lfo;
        lfo.prepare (rate);
        lfo.setRate (3.7f);
        lfo.depth.setCurrentAndTarget (depth);

        ReferenceSmoother smoother (rate);
        const float increment = (float) (3.7f / rate * 1024.0);
        float x = 0.0f;

        for (int n = 0; n < 30000; ++n)
        {
            // The phase wraps before the read and advances after it, so the first sample reads
            // entry 0. Subtracting keeps the fraction, and one subtraction is enough for an
            // increment of about 0.086.
            if (x >= 1024.0f)
                x -= 1024.0f;

            const int i = (int) x;
            const double f = x - (float) i;
            const double v = (1.0 - f) * std::sin (i / 1024.0 * 2.0 * pi) + f * std::sin ((i + 1) / 1024.0 * 2.0 * pi);
            const double y = smoother.step (v);
            // Depth 0.3 keeps the output within 0.35..0.65, and depth 0 holds it at 0.5.
            const double expected = 0.5 * (1.0 - depth) + depth * (y + 1.0) / 2.0;
            x += increment;

            ASSERT_NEAR (lfo.nextSine(), expected, 2.0e-6) << "depth " << depth << " sample " << n;
        }
    }
}

TEST (WavetableLfo, ARenderedStretchOfRandomStepsEqualsStepByStep)
{
    // Stretches of many lengths, a rate that wraps every 300 samples and a gliding depth: the
    // block path gives the very values of the sample path.
    // One a copy of the other: a new LFO's first levels come from the clock, before any seed.
    WavetableLfo byStep;
    byStep.prepare (48000.0);
    byStep.setRandomSeed (99);
    byStep.setRate (160.0f);
    byStep.depth.setTarget (0.3f);
    WavetableLfo byStretch = byStep;

    std::vector<float> stretch (97);
    // The lengths 0, 7, ... 91 add up to 637 samples, enough for two wraps and for the whole
    // 480-step glide. The empty stretch must leave the state as it was.
    for (int length = 0; length < 97; length += 7)
    {
        byStretch.nextRandomSteps (stretch.data(), length);
        for (int n = 0; n < length; ++n)
            ASSERT_EQ (stretch[(size_t) n], byStep.nextRandomStep()) << "length " << length << " sample " << n;
    }
}
