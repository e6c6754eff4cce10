#include "engine/units/MultiShapeLfo.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double twoPi = 2.0 * pi;

    void prepareRandomSmoother (juce::dsp::FirstOrderTPTFilter<double>& filter, double rate)
    {
        filter.prepare ({ rate, 1, 1 });
        filter.reset();
    }
}

MultiShapeLfo::MultiShapeLfo()
{
    level.setCurrentAndTarget (1.0f);
    level.reset (0.05);
    frequencySmoother.steps = 2205;

    // Prepared here too, so its state exists before the owner's first prepare.
    randomSmoother.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    prepareRandomSmoother (randomSmoother, sampleRate);
}

void MultiShapeLfo::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    // A cutoff chosen for a higher rate could lie above the new half rate.
    if (randomSmoother.getCutoffFrequency() > 0.4999 * sampleRate)
        randomSmoother.setCutoffFrequency (0.4999 * sampleRate);

    prepareRandomSmoother (randomSmoother, sampleRate);
    outputSmoother.setCutoff (slowSmoothing ? 100.0 : 20000.0, sampleRate);
    phaseIncrement = twoPi * frequency / sampleRate;
    level.setSampleRate (sampleRate);
    level.reset (0.05);
    phase = 0.0;
}

void MultiShapeLfo::setFrequency (double hz) noexcept
{
    if (hz == frequency)
        return;

    frequency = hz;
    frequencySmoother.setTarget ((float) hz);

    // A glide of no length jumps, and nothing would move to pick the new frequency up.
    if (frequencySmoother.steps <= 0)
        phaseIncrement = (double) frequencySmoother.current * twoPi / sampleRate;

    // The filter only accepts cutoffs below half the rate.
    randomSmoother.setCutoffFrequency (std::clamp (2.0 / hz, 0.01, 0.4999 * sampleRate));
}

void MultiShapeLfo::setPhase (double radians) noexcept
{
    phase = std::clamp (radians, 0.0, twoPi);
}

void MultiShapeLfo::resetPhase (double radians) noexcept
{
    setPhase (radians);
    level.setCurrentAndTarget (level.target);
}

void MultiShapeLfo::setSmoothingTime (double seconds) noexcept
{
    // Lengths only: a running glide keeps its course, and the frequency keeps counting at 44.1 kHz.
    frequencySmoother.steps = (int) std::floor (seconds * frequencySmoother.sampleRate);
    level.steps = (int) std::floor (seconds * level.sampleRate);
}

float MultiShapeLfo::next() noexcept
{
    if (frequencySmoother.isRamping())
        phaseIncrement = (double) frequencySmoother.next() * twoPi / sampleRate;

    const double p = phase;
    double v;

    switch (shape)
    {
        case sine:
            v = std::sin (p);
            break;

        case triangle:
        {
            double q = p + pi / 2.0;
            if (q >= twoPi)
                q -= twoPi;
            const double t = q / pi;
            v = q < pi ? 2.0 * t - 1.0 : 3.0 - 2.0 * t;
            break;
        }

        case sawUp:             v = p / pi - 1.0; break;
        case sawDown:           v = 1.0 - p / pi; break;
        case square:            v = (double) pulseWidth * twoPi > p ? 1.0 : -1.0; break;
        case halfCosineFalling: v = std::cos (p / 2.0 + pi); break;
        case halfCosineRising:  v = std::cos (p / 2.0); break;
        case exponentialRise:   v = 2.0 * (1.0 - std::pow (p + 1.0, -p)) - 1.0; break;
        case exponentialFall:   v = 2.0 * std::pow (p + 1.0, -p) - 1.0; break;

        case randomPerEdge:
        {
            const int edge = (double) pulseWidth * twoPi > p ? 1 : -1;

            if (edge != lastEdge)
            {
                lastEdge = edge;
                heldValue = 2.0f * (random.nextFloat() - 0.5f);
            }

            v = heldValue;
            break;
        }

        case smoothedRandom:
            v = randomSmoother.processSample (0, std::sin ((double) random.nextFloat() + p));
            break;

        default:
            v = 0.0;
            break;
    }

    // One wrap by division: a subtraction loop never ends when the increment dwarfs the period
    // (a sample rate near zero), and a phase that is no number starts again at zero.
    phase += phaseIncrement;
    if (phase >= twoPi)
        phase = std::fmod (phase, twoPi);
    if (! std::isfinite (phase))
        phase = 0.0;

    v *= (double) level.next();
    return (float) outputSmoother.process (v);
}

} // namespace mivex
