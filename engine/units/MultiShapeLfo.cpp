#include "engine/units/MultiShapeLfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

    /** The band-limited step minus the ideal one, by time from the step in samples (-H .. H): the
        running integral of a Kaiser-windowed sinc cut at 0.9 of the half rate. Tabulated once. */
    struct StepResidual
    {
        static constexpr int halfWidth = MultiShapeLfo::bandLimitedDelay;
        static constexpr int pointsPerSample = 256;
        static constexpr int size = 2 * halfWidth * pointsPerSample + 1;

        StepResidual()
        {
            constexpr double cutoff = 0.9, beta = 8.0;
            const auto besselI0 = [] (double x)
            {
                double sum = 1.0, term = 1.0;
                for (int k = 1; k < 50; ++k)
                {
                    term *= (x * x * 0.25) / ((double) k * (double) k);
                    sum += term;
                }
                return sum;
            };

            std::vector<double> impulse ((size_t) size);
            double total = 0.0;
            for (int j = 0; j < size; ++j)
            {
                const double t = (double) (j - (size - 1) / 2) / pointsPerSample;
                const double r = t / halfWidth;
                const double window = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / besselI0 (beta);
                const double x = pi * cutoff * t;
                impulse[(size_t) j] = (std::abs (x) < 1.0e-12 ? 1.0 : std::sin (x) / x) * window;
                total += impulse[(size_t) j];
            }

            double running = 0.0;
            for (int j = 0; j < size; ++j)
            {
                running += impulse[(size_t) j] / total;
                const double t = (double) (j - (size - 1) / 2) / pointsPerSample;
                table[(size_t) j] = running - (t >= 0.0 ? 1.0 : 0.0);
            }

            for (int j = 0; j <= pointsPerSample; ++j)
                for (int k = 0; k < 2 * halfWidth; ++k)
                    byFraction[(size_t) j][(size_t) k] = k == 2 * halfWidth - 1 && j == pointsPerSample ? 0.0   // at H itself: 0
                                                                     : table[(size_t) (k * pointsPerSample + j)];
        }

        /** The residual at k - H + late samples after the step for k = 0 .. 2H - 1, late in 0..1,
            added to out[k] scaled by jump. The 2H taps share one fraction, so they are read from
            the table by fraction first (byFraction), contiguous in k. */
        void addTaps (double late, double jump, double* out) const noexcept
        {
            const double position = late * pointsPerSample;
            int j = (int) position;
            double f = position - (double) j;

            if (j >= pointsPerSample)   // late = 1: the last fraction's upper end
            {
                j = pointsPerSample - 1;
                f = 1.0;
            }

            const double* lower = byFraction[(size_t) j].data();
            const double* upper = byFraction[(size_t) j + 1].data();

            for (int k = 0; k < 2 * halfWidth; ++k)
                out[k] += jump * (lower[k] + (upper[k] - lower[k]) * f);
        }

        std::array<double, (size_t) size> table {};
        std::array<std::array<double, 2 * halfWidth>, pointsPerSample + 1> byFraction {};
    };

    const StepResidual& stepResidual()
    {
        static const StepResidual residual;
        return residual;
    }
}

MultiShapeLfo::MultiShapeLfo()
{
    stepResidual();   // built here, never first on the audio thread
    random.setSeedRandomly();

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
    radiansPerHertz = twoPi / sampleRate;
    level.setSampleRate (sampleRate);
    level.reset (0.05);
    phase = 0.0;

    std::fill (std::begin (delayedHeld), std::end (delayedHeld), (double) heldValue);
    std::fill (std::begin (corrections), std::end (corrections), 0.0);
    ringIndex = 0;
    correctionIndex = 0;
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

double MultiShapeLfo::bandLimitedStep (double p, int edgeIndex, double previous) noexcept
{
    constexpr int H = bandLimitedDelay;
    constexpr int taps = 2 * H;

    if (edgeIndex != 0 && phaseIncrement > 0.0)
    {
        // How far past the edge this sample lies, in samples: a rising edge at the wrap, a
        // falling one at the pulse width.
        const double past = edgeIndex > 0 ? p : p - (double) pulseWidth * twoPi;
        const double late = std::clamp (past / phaseIncrement, 0.0, 1.0);
        const double jump = (double) heldValue - previous;

        // The step lands H samples later in the delayed output; output k from now lies
        // k - H + late samples after it, and is due at corrections[correctionIndex + k].
        stepResidual().addTaps (late, jump, corrections + correctionIndex);
    }

    // The held value of H samples ago, plus the corrections due now.
    const int slot = ringIndex;
    const double delayed = delayedHeld[slot];
    delayedHeld[slot] = heldValue;
    ringIndex = (ringIndex + 1) & (H - 1);

    const double out = delayed + corrections[correctionIndex];

    // The window slides along the run; once a whole tap span has passed it moves back to the start.
    if (++correctionIndex == taps)
    {
        std::copy (corrections + taps, corrections + 2 * taps, corrections);
        std::fill (corrections + taps, corrections + 2 * taps, 0.0);
        correctionIndex = 0;
    }

    return out;
}

float MultiShapeLfo::next() noexcept
{
    if (frequencySmoother.isRamping())
        phaseIncrement = (double) frequencySmoother.next() * radiansPerHertz;   // a product, not a division per sample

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
            const double previous = heldValue;
            const bool changed = edge != lastEdge;

            if (changed)
            {
                lastEdge = edge;
                heldValue = 2.0f * (random.nextFloat() - 0.5f);
            }

            v = bandLimitedSteps ? bandLimitedStep (p, changed ? edge : 0, previous) : (double) heldValue;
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
    {
        // Below two periods the subtraction is exact, as the division's remainder would be.
        phase = phase < 2.0 * twoPi ? phase - twoPi : std::fmod (phase, twoPi);
    }
    if (! std::isfinite (phase))
        phase = 0.0;

    v *= (double) level.next();
    return (float) outputSmoother.process (v);
}

} // namespace mivex
