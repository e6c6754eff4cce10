#pragma once

#include "engine/units/LinearSmoother.h"

namespace mivex
{

/** Two-channel biquad in double precision, transposed direct form II.

    The working normalised frequency (cutoff / sample rate), Q and gain (dB) glide through
    their smoothers; the coefficients are recomputed only while one of them moves. Owners set
    the type, the settings and the smoother targets directly, or through the setters below.
*/
struct BiquadFilter
{
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        notch = 3,
        peak = 4,
        lowShelf = 5,
        highShelf = 6
    };

    BiquadFilter() noexcept;

    /** Derives the ramps, clears the states and settles every working value on its setting. */
    void prepare (double newSampleRate, double rampSeconds) noexcept;

    /** Clears the states and recomputes the coefficients from the working values. */
    void reset() noexcept;

    void calculateCoefficients() noexcept;

    /** Store the setting and glide the working value towards it. */
    void setFrequency (double hz) noexcept;
    void setQ (double newQ) noexcept;
    void setGainDecibels (double decibels) noexcept;

    void process (float* left, float* right, int numSamples) noexcept;

    bool isSmoothing() const noexcept
    {
        return frequencySmoother.isRamping() || qSmoother.isRamping() || gainSmoother.isRamping();
    }

    int type = lowPass;

    // Coefficients per channel; both channels always hold the same values.
    double b0[2] { 1.0, 1.0 }, b1[2] {}, b2[2] {}, a1[2] {}, a2[2] {};

    double normalisedFrequency = 0.4999;   // working values
    double Q = 0.707;
    double gain = 0.0;                     // dB

    double s1[2] {}, s2[2] {};

    double frequency = 20000.0;            // Hz; converted by prepare
    double qSetting = 0.707;
    double gainSetting = 0.0;

    LinearSmootherDouble frequencySmoother, qSmoother, gainSmoother;

    double frequencyLimit = 22000.0;
    double sampleRate = 44100.0;
};

} // namespace mivex
