#include "engine/units/MultiShapeLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <set>
#include <vector>

using mivex::MultiShapeLfo;

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

/** The output smoother, in double precision. */
struct OnePole
{
    OnePole (double hz, double rate) : a (std::exp (-2.0 * pi * hz / rate)) {}

    double step (double x)
    {
        y = a * y + (1.0 - a) * x;
        return y;
    }

    double a, y = 0.0;
};

/** An LFO that runs at the given frequency from its first sample: no glide, level settled. */
MultiShapeLfo runningLfo (int shape, double hz, double rate, bool slowSmoothing, juce::int64 seed = 7)
{
    MultiShapeLfo lfo;
    lfo.slowSmoothing = slowSmoothing;
    lfo.prepare (rate);
    lfo.setSmoothingTime (0.0);
    lfo.setFrequency (hz);
    lfo.setShape (shape);
    lfo.setRandomSeed (seed);
    return lfo;
}

} // namespace

TEST (MultiShapeLfo, DeterministicShapesFollowTheirFormulas)
{
    struct Row
    {
        int shape;
        std::function<double (double)> value;   // of the phase p in 0..2 pi
    };

    const Row rows[] {
        { MultiShapeLfo::sine, [] (double p) { return std::sin (p); } },
        { MultiShapeLfo::triangle, [] (double p) {
              // Rises from 0 at p = 0 to 1 at pi/2, falls to -1 at 3 pi/2.
              const double t = std::fmod (p / twoPi + 0.25, 1.0);
              return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
          } },
        { MultiShapeLfo::sawUp, [] (double p) { return p / pi - 1.0; } },
        { MultiShapeLfo::sawDown, [] (double p) { return 1.0 - p / pi; } },
        { MultiShapeLfo::square, [] (double p) { return p < pi ? 1.0 : -1.0; } },
        { MultiShapeLfo::halfCosineFalling, [] (double p) { return -std::cos (p / 2.0); } },
        { MultiShapeLfo::halfCosineRising, [] (double p) { return std::cos (p / 2.0); } },
        { MultiShapeLfo::exponentialRise, [] (double p) { return 1.0 - 2.0 * std::exp (-p * std::log (p + 1.0)); } },
        { MultiShapeLfo::exponentialFall, [] (double p) { return 2.0 * std::exp (-p * std::log (p + 1.0)) - 1.0; } },
        { 11, [] (double) { return 0.0; } },
        { -1, [] (double) { return 0.0; } },
    };

    constexpr double rate = 48000.0, hz = 37.0;

    for (bool slow : { false, true })
        for (const auto& row : rows)
        {
            auto lfo = runningLfo (row.shape, hz, rate, slow);
            OnePole smoother (slow ? 100.0 : 20000.0, rate);

            for (int n = 0; n < 5000; ++n)
            {
                const double p = std::fmod (twoPi * hz / rate * n, twoPi);
                const double expected = smoother.step (row.value (p));

                // Near the jumps of the square and the saws, the phase rounding decides the side.
                ASSERT_NEAR (lfo.next(), expected, 1.0e-5) << "shape " << row.shape << " sample " << n;
            }
        }
}

TEST (MultiShapeLfo, RandomPerEdgeDrawsTwoValuesPerPeriod)
{
    constexpr double rate = 44100.0;
    constexpr juce::int64 seed = 99;
    auto lfo = runningLfo (MultiShapeLfo::randomPerEdge, 1.0, rate, false, seed);

    juce::Random reference (seed);
    OnePole smoother (20000.0, rate);
    double held = 0.0;
    int edge = -1;
    std::set<float> drawn;

    for (int n = 0; n < 3 * 44100; ++n)
    {
        const double p = std::fmod (twoPi / rate * n, twoPi);
        const int e = p < pi ? 1 : -1;

        if (e != edge)
        {
            edge = e;
            held = 2.0 * (reference.nextFloat() - 0.5f);
            drawn.insert ((float) held);
        }

        ASSERT_NEAR (lfo.next(), smoother.step (held), 1.0e-6) << n;
    }

    EXPECT_EQ (drawn.size(), 6u);   // three seconds at 1 Hz
}

TEST (MultiShapeLfo, SmoothedRandomIsAFirstOrderLowPassOfAJitteredSine)
{
    constexpr double rate = 44100.0, hz = 0.5;
    constexpr juce::int64 seed = 5;
    auto lfo = runningLfo (MultiShapeLfo::smoothedRandom, hz, rate, false, seed);

    // Trapezoidal one-pole low-pass at 2 / hz = 4 Hz.
    const double g = std::tan (pi * (2.0 / hz) / rate);
    const double G = g / (1.0 + g);
    double s = 0.0;

    juce::Random reference (seed);
    OnePole smoother (20000.0, rate);

    for (int n = 0; n < 20000; ++n)
    {
        const double p = std::fmod (twoPi * hz / rate * n, twoPi);
        const double x = std::sin ((double) reference.nextFloat() + p);
        const double v = G * (x - s);
        const double y = v + s;
        s = y + v;

        ASSERT_NEAR (lfo.next(), smoother.step (y), 1.0e-6) << n;
    }
}

TEST (MultiShapeLfo, FrequencyGlidesOverTwentyTwoHundredFiveSamplesAtAnyRate)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        MultiShapeLfo lfo;
        lfo.prepare (rate);
        lfo.setFrequency (100.0);

        for (int n = 1; n < 2205; ++n)
        {
            lfo.next();
            ASSERT_TRUE (lfo.isGliding()) << n;
        }

        lfo.next();
        EXPECT_FALSE (lfo.isGliding());
        EXPECT_NEAR (lfo.getPhaseIncrement(), twoPi * 100.0 / rate, 1.0e-12);
    }
}

TEST (MultiShapeLfo, AnUnchangedFrequencyLeavesTheGlideUntouched)
{
    MultiShapeLfo a, b;
    a.prepare (44100.0);
    b.prepare (44100.0);
    a.setFrequency (250.0);
    b.setFrequency (250.0);

    for (int n = 0; n < 3000; ++n)
    {
        if (n == 1000)
            b.setFrequency (250.0);

        ASSERT_EQ (a.next(), b.next()) << n;
        ASSERT_EQ (a.getPhaseIncrement(), b.getPhaseIncrement());
    }
}

TEST (MultiShapeLfo, PreparationStartsAtPhaseZeroWithTheLevelSettled)
{
    MultiShapeLfo lfo;
    lfo.setShape (MultiShapeLfo::sawUp);
    lfo.setLevel (0.25f);
    lfo.setPhase (2.0);
    lfo.prepare (48000.0);

    EXPECT_EQ (lfo.getPhase(), 0.0);
    EXPECT_NEAR (lfo.getPhaseIncrement(), twoPi * 1.0 / 48000.0, 1.0e-15);

    // Saw up at phase 0 is -1, times the settled level, through the 100 Hz smoother.
    const double a = std::exp (-2.0 * pi * 100.0 / 48000.0);
    EXPECT_NEAR (lfo.next(), -0.25 * (1.0 - a), 1.0e-7);
}

TEST (MultiShapeLfo, PhaseSettersClampAndResetSettlesTheLevel)
{
    MultiShapeLfo lfo;
    lfo.prepare (48000.0);

    lfo.setPhase (-1.0);
    EXPECT_EQ (lfo.getPhase(), 0.0);
    lfo.setPhase (10.0);
    EXPECT_EQ (lfo.getPhase(), twoPi);

    // A 50 ms level ramp is running; resetting the phase ends it at the target.
    lfo.setShape (MultiShapeLfo::square);
    lfo.slowSmoothing = false;
    lfo.prepare (48000.0);
    lfo.setLevel (0.5f);
    lfo.resetPhase (1.0);
    EXPECT_EQ (lfo.getPhase(), 1.0);

    const double a = std::exp (-2.0 * pi * 20000.0 / 48000.0);
    EXPECT_NEAR (lfo.next(), 0.5 * (1.0 - a), 1.0e-7);
}

TEST (MultiShapeLfo, LevelRampsOverFiftyMilliseconds)
{
    constexpr double rate = 48000.0;
    MultiShapeLfo lfo;
    lfo.setShape (MultiShapeLfo::square);
    lfo.slowSmoothing = false;
    lfo.prepare (rate);
    lfo.setLevel (0.0f);

    OnePole smoother (20000.0, rate);

    for (int n = 0; n < 3000; ++n)
    {
        const double p = std::fmod (twoPi / rate * n, twoPi);
        const double level = std::max (0.0, 1.0 - (n + 1) / 2400.0);   // lands on 0 with the 2400th value
        // The level sums its float steps, which drift by about 1e-5 over the ramp.
        ASSERT_NEAR (lfo.next(), smoother.step ((p < pi ? 1.0 : -1.0) * level), 2.0e-4) << n;
    }
}

TEST (MultiShapeLfo, PhaseWrapsBelowTwoPi)
{
    auto lfo = runningLfo (MultiShapeLfo::sine, 5000.0, 44100.0, false);

    for (int n = 0; n < 10000; ++n)
    {
        lfo.next();
        ASSERT_GE (lfo.getPhase(), 0.0);
        ASSERT_LT (lfo.getPhase(), twoPi);
    }
}

// Band-limited steps: each new value is reached where the edge falls between two samples (late by
// the fixed delay), not at the next whole sample, and between edges the value holds.
TEST (MultiShapeLfo, BandLimitedStepsCrossHalfwayAtTheEdgesExactTime)
{
    constexpr double rate = 48000.0, hz = 7.0;          // edges every 3428.571... samples
    constexpr int delay = MultiShapeLfo::bandLimitedDelay;
    auto lfo = runningLfo (MultiShapeLfo::randomPerEdge, hz, rate, false);
    lfo.bandLimitedSteps = true;

    std::vector<double> out (48000);
    for (auto& y : out)
        y = lfo.next();

    const double halfPeriod = rate / (2.0 * hz);

    for (int k = 1; k < 12; ++k)
    {
        const double edge = k * halfPeriod + delay;      // where the delayed step is centred
        const double before = out[(size_t) (edge - halfPeriod / 2)];
        const double after = out[(size_t) (edge + halfPeriod / 2)];
        const double middle = 0.5 * (before + after);

        // Between edges the output holds the value.
        EXPECT_NEAR (out[(size_t) (edge - 20)], before, 1.0e-3 * std::abs (after - before) + 1.0e-6) << k;
        EXPECT_NEAR (out[(size_t) (edge + 20)], after, 1.0e-3 * std::abs (after - before) + 1.0e-6) << k;

        // The halfway crossing, by linear interpolation between the samples around it.
        double crossing = -1.0;
        for (auto n = (size_t) (edge - 4); n < (size_t) (edge + 4); ++n)
            if ((out[n] - middle) * (out[n + 1] - middle) <= 0.0 && out[n] != out[n + 1])
                crossing = (double) n + (middle - out[n]) / (out[n + 1] - out[n]);

        EXPECT_NEAR (crossing, edge, 0.2) << "edge " << k;   // the 20 kHz smoother adds under 0.1 sample
    }
}
