#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace mivex::test
{

constexpr double pi = 3.14159265358979323846;

/** The response at a normalised frequency (cycles per sample) of a measured impulse response:
    the discrete-time Fourier transform, summed in double precision. */
inline std::complex<double> responseAt (const std::vector<float>& impulseResponse, double normalisedFrequency)
{
    const double w = 2.0 * pi * normalisedFrequency;
    const std::complex<double> rotation = std::polar (1.0, -w);
    std::complex<double> phasor = 1.0, sum = 0.0;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
    {
        sum += (double) impulseResponse[n] * phasor;

        // Renormalised now and then, so the rotating phasor cannot drift in length.
        phasor = (n % 1024 == 1023) ? std::polar (1.0, -w * (double) (n + 1)) : phasor * rotation;
    }

    return sum;
}

/** Drops the tail of an impulse response once it has decayed below a level that cannot matter. */
inline std::vector<float> withoutDecayedTail (std::vector<float> h, float level = 1.0e-11f)
{
    while (! h.empty() && std::abs (h.back()) < level)
        h.pop_back();

    return h;
}

/** The Laplace variable, normalised to a cutoff, that the bilinear transform with prewarping at
    that cutoff maps a digital frequency to: s = j tan(pi f) / tan(pi fc). */
inline std::complex<double> bilinearS (double normalisedFrequency, double normalisedCutoff)
{
    return { 0.0, std::tan (pi * normalisedFrequency) / std::tan (pi * normalisedCutoff) };
}

/** Log-spaced test frequencies in cycles per sample between two limits. */
inline std::vector<double> logSpacedFrequencies (double lowest, double highest, int count)
{
    std::vector<double> result;

    for (int i = 0; i < count; ++i)
        result.push_back (lowest * std::pow (highest / lowest, (double) i / (double) (count - 1)));

    return result;
}

} // namespace mivex::test
