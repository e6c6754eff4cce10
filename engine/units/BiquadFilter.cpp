/*
 * Turns a type, frequency, Q and gain into second-order coefficients and runs two channels through
 * them in place. The setters store a setting and retarget its smoother; process pulls working
 * values from the smoothers sample by sample and rebuilds the coefficients until the ramps end,
 * then finishes the block on fixed ones. A type written directly takes effect at the next
 * calculateCoefficients, which prepare and reset also run.
 */
#include "engine/units/BiquadFilter.h"

#include <algorithm>
#include <cmath>

namespace mivex
{

BiquadFilter::BiquadFilter() noexcept
{
    // The smoothers start at their own default of 0.01; without this, a ramp on one of them would
    // make process load 0.01 from the other two.
    frequencySmoother.setCurrentAndTarget (normalisedFrequency);
    qSmoother.setCurrentAndTarget (Q);
    gainSmoother.setCurrentAndTarget (gain);
}

void BiquadFilter::prepare (double newSampleRate, double rampSeconds) noexcept
{
    sampleRate = newSampleRate;
    // Keeps the cutoff at least 2 Hz below half the rate and never above 22 kHz: 32000 Hz gives
    // 15998, 44100 Hz gives 22000.
    frequencyLimit = std::min ((sampleRate - 4.0) * 0.5, 22000.0);
    reset();

    normalisedFrequency = std::clamp (frequency, 0.0, frequencyLimit) / sampleRate;
    Q = qSetting;
    gain = gainSetting;

    // Settled on the working values, so a later target glides from the frequency set before.
    frequencySmoother.setCurrentAndTarget (normalisedFrequency);
    qSmoother.setCurrentAndTarget (Q);
    gainSmoother.setCurrentAndTarget (gain);

    for (auto* s : { &frequencySmoother, &qSmoother, &gainSmoother })
    {
        // The rate must come first, because reset turns seconds into samples with it: 0.01 s at
        // 48000 Hz is 480 steps.
        s->setSampleRate (sampleRate);
        s->reset (rampSeconds);
    }

    // The reset above computed from the old working values, so the coefficients are built again
    // from the new ones.
    calculateCoefficients();
}

void BiquadFilter::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        // Pass-through values, which remain in force if type matches no case in
        // calculateCoefficients.
        b0[ch] = 1.0;
        b1[ch] = b2[ch] = a1[ch] = a2[ch] = 0.0;
        s1[ch] = s2[ch] = 0.0;
    }

    calculateCoefficients();
}

void BiquadFilter::setFrequency (double hz) noexcept
{
    // Kept unclamped, so a later prepare at a higher rate can restore it: 20000 Hz is held to
    // 15998 at 32 kHz but returns in full at 48 kHz.
    frequency = hz;
    frequencySmoother.setTarget (std::clamp (hz, 0.0, frequencyLimit) / sampleRate);
}

void BiquadFilter::setQ (double newQ) noexcept
{
    qSetting = newQ;
    // The ramp runs on the raw value and the limit of 0.1 to 10 applies only in
    // calculateCoefficients, so a glide from 0 to 20 stops being audible halfway.
    qSmoother.setTarget (newQ);
}

void BiquadFilter::setGainDecibels (double decibels) noexcept
{
    gainSetting = decibels;
    gainSmoother.setTarget (decibels);
}

void BiquadFilter::calculateCoefficients() noexcept
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double sqrt2 = 1.41421356237309504880;

    // tan (pi * f) is 0 at 0 and unbounded at 0.5; the limits keep K positive and finite.
    const double f = std::clamp (normalisedFrequency, 0.00000004, 0.49999999);
    const double q = std::clamp (Q, 0.1, 10.0);
    // The magnitude only, so +6 dB and -6 dB both give V of about 1.995. The sign picks the
    // branch, where a cut swaps the boost's numerator and denominator and so exactly undoes it; at
    // 0 dB V is 1 and both are equal.
    const double V = std::pow (10.0, std::abs (gain) / 20.0);
    const double K = std::tan (pi * f);
    const double KK = K * K;
    const bool boost = gain >= 0.0;

    double n, c0, c1, c2, d1, d2;

    switch (type)
    {
        case lowPass:
            n = 1.0 / (1.0 + K / q + KK);
            c0 = KK; c1 = 2.0 * KK; c2 = KK;
            d1 = 2.0 * (KK - 1.0); d2 = 1.0 - K / q + KK;
            break;

        case highPass:
            n = 1.0 / (1.0 + K / q + KK);
            c0 = 1.0; c1 = -2.0; c2 = 1.0;
            d1 = 2.0 * (KK - 1.0); d2 = 1.0 - K / q + KK;
            break;

        case bandPass:
            n = 1.0 / (1.0 + K / q + KK);
            c0 = K / q; c1 = 0.0; c2 = -K / q;
            d1 = 2.0 * (KK - 1.0); d2 = 1.0 - K / q + KK;
            break;

        case notch:
            n = 1.0 / (1.0 + K / q + KK);
            c0 = 1.0 + KK; c1 = 2.0 * (KK - 1.0); c2 = 1.0 + KK;
            d1 = 2.0 * (KK - 1.0); d2 = 1.0 - K / q + KK;
            break;

        case peak:
            if (boost)
            {
                n = 1.0 / (1.0 + K / q + KK);
                c0 = 1.0 + V * K / q + KK; c1 = 2.0 * (KK - 1.0); c2 = 1.0 - V * K / q + KK;
                d1 = 2.0 * (KK - 1.0); d2 = 1.0 - K / q + KK;
            }
            else
            {
                n = 1.0 / (1.0 + V * K / q + KK);
                c0 = 1.0 + K / q + KK; c1 = 2.0 * (KK - 1.0); c2 = 1.0 - K / q + KK;
                d1 = 2.0 * (KK - 1.0); d2 = 1.0 - V * K / q + KK;
            }
            break;

        case lowShelf:
        {
            // The shelves ignore Q: sqrt2 * K stands where the other types have K / q, which fixes
            // q at about 0.707.
            const double r = std::sqrt (2.0 * V) * K;

            if (boost)
            {
                n = 1.0 / (1.0 + sqrt2 * K + KK);
                c0 = 1.0 + r + V * KK; c1 = 2.0 * (V * KK - 1.0); c2 = 1.0 - r + V * KK;
                d1 = 2.0 * (KK - 1.0); d2 = 1.0 - sqrt2 * K + KK;
            }
            else
            {
                n = 1.0 / (1.0 + r + V * KK);
                c0 = 1.0 + sqrt2 * K + KK; c1 = 2.0 * (KK - 1.0); c2 = 1.0 - sqrt2 * K + KK;
                d1 = 2.0 * (V * KK - 1.0); d2 = 1.0 - r + V * KK;
            }
            break;
        }

        case highShelf:
        {
            const double r = std::sqrt (2.0 * V) * K;

            if (boost)
            {
                n = 1.0 / (1.0 + sqrt2 * K + KK);
                c0 = V + r + KK; c1 = 2.0 * (KK - V); c2 = V - r + KK;
                d1 = 2.0 * (KK - 1.0); d2 = 1.0 - sqrt2 * K + KK;
            }
            else
            {
                n = 1.0 / (V + r + KK);
                c0 = 1.0 + sqrt2 * K + KK; c1 = 2.0 * (KK - 1.0); c2 = 1.0 - sqrt2 * K + KK;
                d1 = 2.0 * (KK - V); d2 = V - r + KK;
            }
            break;
        }

        default:
            // Leaves before the still unassigned locals are read; the previous coefficients stay.
            return;
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        b0[ch] = c0 * n;
        b1[ch] = c1 * n;
        b2[ch] = c2 * n;
        a1[ch] = d1 * n;
        a2[ch] = d2 * n;
    }
}

void BiquadFilter::process (float* left, float* right, int numSamples) noexcept
{
    float* const channels[2] { left, right };
    int i = 0;

    // A ramp may end inside the block: with 441 steps left and 512 samples, 441 run here and 71 in
    // the loop below.
    for (; i < numSamples && isSmoothing(); ++i)
    {
        if (isSmoothing())
        {
            // All three advance even if one moves, since a settled smoother just returns its
            // target.
            normalisedFrequency = frequencySmoother.next();
            Q = qSmoother.next();
            gain = gainSmoother.next();
            calculateCoefficients();
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const double x = channels[ch][i];
            const double y = b0[ch] * x + s1[ch];
            // s1 needs the s2 of the previous sample, so it must be updated before s2.
            s1[ch] = b1[ch] * x - a1[ch] * y + s2[ch];
            s2[ch] = b2[ch] * x - a2[ch] * y;
            channels[ch][i] = (float) y;
        }
    }

    // The rest with coefficients that stand still: the same steps, the two channels side by side
    // with their states in registers.
    const double b0L = b0[0], b1L = b1[0], b2L = b2[0], a1L = a1[0], a2L = a2[0];
    const double b0R = b0[1], b1R = b1[1], b2R = b2[1], a1R = a1[1], a2R = a2[1];
    double s1L = s1[0], s2L = s2[0], s1R = s1[1], s2R = s2[1];

    for (; i < numSamples; ++i)
    {
        const double xL = left[i], xR = right[i];
        const double yL = b0L * xL + s1L;
        const double yR = b0R * xR + s1R;
        s1L = b1L * xL - a1L * yL + s2L;
        s1R = b1R * xR - a1R * yR + s2R;
        s2L = b2L * xL - a2L * yL;
        s2R = b2R * xR - a2R * yR;
        left[i] = (float) yL;
        right[i] = (float) yR;
    }

    // Stored back so that the next block continues from these states without a jump.
    s1[0] = s1L;
    s2[0] = s2L;
    s1[1] = s1R;
    s2[1] = s2R;
}

} // namespace mivex
