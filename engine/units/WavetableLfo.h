#pragma once

#include "engine/units/LinearSmoother.h"
#include "engine/units/InlineRandom.h"
#include "engine/units/OnePoleSmoother.h"

#include <juce_core/juce_core.h>

namespace mivex
{

/** Low-frequency oscillator reading 1024-point tables, with a one-pole output smoother and a
    smoothed depth. The random-step table holds two levels and is redrawn at every cycle. */
class WavetableLfo
{
public:
    enum Table { sine = 0, triangle = 1, saw = 2, square = 3, randomStep = 4, numTables = 5 };

    static constexpr int tableSize = 1024;

    WavetableLfo();

    void prepare (double newSampleRate) noexcept;

    /** Ignored for the stored rate; otherwise at least 0.01 Hz. */
    void setRate (float hz) noexcept;

    /** Set without the equality test and without the floor. */
    void setRateNow (float hz) noexcept;

    /** 0 to depth, a held level per half cycle with softened edges. */
    float nextRandomStep() noexcept
    {
        const float y = readRandomStep();
        return (y + 1.0f) * 0.5f * depth.next();
    }

    /** nextRandomStep for each of numSamples samples, in order, into out: the same values, with
        the oscillator's state held in registers over the block. */
    void nextRandomSteps (float* out, int numSamples) noexcept;

    /** -depth to +depth, a held level per half cycle with softened edges. */
    float nextRandomStepBipolar() noexcept
    {
        const float y = readRandomStep();
        return y * depth.next();
    }

    /** A unipolar sine that depth 0 flattens to 0.5. */
    float nextSine() noexcept;

    /** Replaces the time-based seed, so a test can predict the random levels. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    float getTableValue (int table, int index) const noexcept { return tables[table][index]; }
    float getRate() const noexcept      { return rate; }
    float getIncrement() const noexcept { return increment; }
    float getPhase() const noexcept     { return phase; }

    LinearSmoother depth;   // the owner sets its target directly
    int startPhase = 0;     // taken on the first random-step read

private:
    void drawRandomLevels() noexcept;

    // Inline: the character chain reads two of these on every sample.
    float readRandomStep() noexcept
    {
        if (! randomStepStarted)
        {
            randomStepStarted = true;
            phase = (float) startPhase;
        }

        if (phase >= (float) tableSize)
        {
            phase -= (float) tableSize;
            drawRandomLevels();

            // Only a rate above the sample rate still points past the table here.
            if (phase > (float) tableSize)
                phase = 0.0f;
        }

        if (! (phase >= 0.0f))   // a negative rate given to setRateNow
            phase = 0.0f;

        const int i = (int) phase;
        phase += increment;
        return (float) outputSmoother.process (tables[randomStep][i]);
    }

    float tables[numTables][tableSize + 1];
    OnePoleSmoother outputSmoother;
    float phase = 0.0f;
    bool randomStepStarted = false;
    float rate = 1.0f;
    double sampleRate = 44100.0;
    float increment = (float) (1.0 / 44100.0 * tableSize);
    InlineRandom random { juce::Time::currentTimeMillis() };
};

} // namespace mivex
