/*
 * Steps a phase through lookup tables and turns each reading into a smoothed value scaled by
 * depth. The constructor fills all the tables once; afterwards only the random-step table changes,
 * at a cycle wrap. The sine and random-step reads share one phase, one output smoother and one
 * depth, so a call to either moves the other on. The phase is stored after its advance without
 * wrapping, and the next read brings it back into range before indexing.
 */
#include "engine/units/WavetableLfo.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

WavetableLfo::WavetableLfo()
{
    constexpr int quarter = tableSize / 4;

    // Runs one past the cycle, because nextSine reads entry i + 1 and i can be 1023.
    for (int k = 0; k <= tableSize; ++k)
        tables[sine][k] = (float) std::sin ((double) k / tableSize * 2.0 * 3.14159265358979323846);

    for (int k = 0; k < quarter; ++k)
    {
        // The four quarters run 0 to 1, 1 to 0, 0 to -1 and -1 to 0, with the peaks at entries 256
        // and 768.
        tables[triangle][k] = (float) k / quarter;
        tables[triangle][quarter + k] = (float) (quarter - k) / quarter;
        tables[triangle][2 * quarter + k] = -(float) k / quarter;
        tables[triangle][3 * quarter + k] = -(float) (quarter - k) / quarter;
    }

    for (int k = 0; k < tableSize; ++k)
    {
        tables[saw][k] = 2.0f * (float) k / (float) (tableSize - 1) - 1.0f;
        tables[square][k] = k < tableSize / 2 ? 1.0f : -1.0f;
    }

    tables[triangle][tableSize] = 0.0f;
    tables[saw][tableSize] = 0.0f;
    tables[square][tableSize] = 0.0f;

    drawRandomLevels();

    depth.setTarget (1.0f);   // glides in from the smoother's 0.01 until prepared
}

void WavetableLfo::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Table entries per sample: 1 Hz at 44100 Hz gives 1024 / 44100, about 0.023.
    increment = (float) (rate / sampleRate * tableSize);
    depth.setSampleRate (sampleRate);
    depth.reset (0.01);
    outputSmoother.setCutoff (100.0, sampleRate);
}

void WavetableLfo::setRate (float hz) noexcept
{
    // Compares before the floor is applied, so a lower rate stored by setRateNow stays when the
    // same value is passed here.
    if (hz == rate)
        return;

    setRateNow (std::max (0.01f, hz));
}

void WavetableLfo::setRateNow (float hz) noexcept
{
    rate = hz;
    increment = (float) (rate / sampleRate * tableSize);
}

void WavetableLfo::drawRandomLevels() noexcept
{
    const float first = 2.0f * random.nextFloat() - 1.0f;
    const float second = 2.0f * random.nextFloat() - 1.0f;

    std::fill (tables[randomStep], tables[randomStep] + tableSize / 2, first);
    // Fills the extra last entry too, since a wrapped phase of exactly 1024 is let through and
    // read.
    std::fill (tables[randomStep] + tableSize / 2, tables[randomStep] + tableSize + 1, second);
}

void WavetableLfo::nextRandomSteps (float* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // The first sample takes the start phase and any pending redraw the usual way.
    out[0] = nextRandomStep();

    // Locals, so the signal's stores and the rare redraw call cannot make every sample reload them.
    float p = phase;
    const float step = increment;
    double state = outputSmoother.state;
    const double a = outputSmoother.a, gain = outputSmoother.gain;
    auto d = depth;

    for (int n = 1; n < numSamples; ++n)
    {
        if (p >= (float) tableSize)
        {
            p -= (float) tableSize;
            drawRandomLevels();

            if (p > (float) tableSize)
                p = 0.0f;
        }

        // Written as a negated test so that NaN also goes to 0.
        if (! (p >= 0.0f))
            p = 0.0f;

        const int i = (int) p;
        p += step;
        state = a * state + gain * tables[randomStep][i];
        out[n] = ((float) state + 1.0f) * 0.5f * d.next();
    }

    // The local copies must go back, or the next call would repeat this block's phase and
    // smoothing.
    phase = p;
    outputSmoother.state = state;
    depth = d;
}

float WavetableLfo::nextSine() noexcept
{
    float x = phase;

    if (x >= (float) tableSize)
        x -= (float) tableSize;

    // Only a rate above the sample rate or below zero leaves the table after that.
    if (! (x >= 0.0f && x < (float) tableSize))
        x = std::fmod (std::fmod (x, (float) tableSize) + (float) tableSize, (float) tableSize);

    const int i = std::min ((int) x, tableSize - 1);
    const float f = x - (float) i;
    phase = x + increment;

    const float v = (1.0f - f) * tables[sine][i] + f * tables[sine][i + 1];
    const float y = (float) outputSmoother.process (v);
    const float d = depth.next();
    // Blends towards 0.5: depth 0.5 with y = 1 gives 0.25 + 0.5 = 0.75.
    return 0.5f * (1.0f - d) + d * (y + 1.0f) * 0.5f;
}

} // namespace mivex
