#pragma once

#include "engine/units/InlineRandom.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/OnePoleSmoother.h"

#include <juce_dsp/juce_dsp.h>

namespace mivex
{

/** Oscillator with eleven shapes computed from its phase, a gliding frequency, a smoothed
    level and a one-pole output smoother. */
class MultiShapeLfo
{
public:
    enum Shape
    {
        sine = 0,
        triangle = 1,
        sawUp = 2,
        sawDown = 3,
        square = 4,
        halfCosineFalling = 5,   // cos (p/2 + pi)
        halfCosineRising = 6,    // cos (p/2)
        exponentialRise = 7,
        exponentialFall = 8,
        randomPerEdge = 9,       // a new random value on each edge of the square
        smoothedRandom = 10
    };

    MultiShapeLfo();

    void prepare (double newSampleRate);

    /** Ignored for the stored frequency; otherwise glides there. */
    void setFrequency (double hz) noexcept;
    void setShape (int newShape) noexcept { shape = newShape; }
    void setPhase (double radians) noexcept;
    void resetPhase (double radians) noexcept;
    void setSmoothingTime (double seconds) noexcept;
    void setLevel (float value) noexcept { level.setTarget (value); }

    float next() noexcept;

    /** Replaces the random seed, so a test can predict the random values. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    double getFrequency() const noexcept      { return frequency; }
    double getPhase() const noexcept          { return phase; }
    double getPhaseIncrement() const noexcept { return phaseIncrement; }
    int getShape() const noexcept             { return shape; }
    bool isGliding() const noexcept           { return frequencySmoother.isRamping(); }

    bool slowSmoothing = true;   // output smoother at 100 Hz when on, 20000 Hz when off; taken by prepare
    float pulseWidth = 0.5f;     // of the square and the random-per-edge shape

    /** Random-per-edge only: each new value enters as a band-limited step placed at the edge's
        exact time, so a clock near the half rate does not alias into the audible band and the
        noise sounds alike at every sample rate. The output is then late by bandLimitedDelay samples. */
    bool bandLimitedSteps = false;
    static constexpr int bandLimitedDelay = 8;   // a power of two: the rings wrap by masking

private:
    double frequency = 1.0;
    int shape = sine;
    OnePoleSmoother outputSmoother;
    double sampleRate = 44100.0;
    double phaseIncrement = 2.0 * 3.14159265358979323846 / 44100.0;
    double phase = 0.0;
    double radiansPerHertz = 2.0 * 3.14159265358979323846 / 44100.0;   // phase increment of 1 Hz
    LinearSmoother level;
    int lastEdge = -1;
    float heldValue = 0.0f;
    InlineRandom random;   // seeded randomly at construction
    juce::dsp::FirstOrderTPTFilter<double> randomSmoother;

    double bandLimitedStep (double p, int edgeIndex, double previous) noexcept;

    // Band-limited steps: the held values of the last bandLimitedDelay samples (a ring), and the
    // corrections still to come for the next 2 x bandLimitedDelay outputs, from correctionIndex on
    // (a window that slides back to the start every 2 x bandLimitedDelay outputs, so an edge adds
    // its taps in one contiguous run).
    double delayedHeld[bandLimitedDelay] {};
    double corrections[4 * bandLimitedDelay] {};
    int ringIndex = 0;
    int correctionIndex = 0;
    LinearSmoother frequencySmoother;   // keeps 2205 steps whatever the rate
};

} // namespace mivex
