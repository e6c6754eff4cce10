#include "core/banks/SlotResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mivex::SlotResampler
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // 32 zero crossings either side and a Kaiser beta of 9: about 90 dB of stop band, far below the
    // samples' own noise, with a transition band that the 0.96 of Nyquist keeps out of the audio.
    constexpr int zeroCrossings = 32;
    constexpr double kaiserBeta = 9.0;
    constexpr double passBand = 0.96;

    // The kernel is tabulated at this many points per zero crossing and read with linear
    // interpolation (an error near -110 dB).
    constexpr int tablePointsPerCrossing = 512;
    constexpr int tableSize = zeroCrossings * tablePointsPerCrossing + 2;

    double besselI0 (double x) noexcept
    {
        // The power series converges quickly for the betas of a Kaiser window.
        double sum = 1.0, term = 1.0;
        const double q = x * x * 0.25;

        for (int k = 1; k < 64 && term > sum * 1.0e-17; ++k)
        {
            term *= q / ((double) k * (double) k);
            sum += term;
        }

        return sum;
    }

    // The cutoff relative to the source's Nyquist frequency.
    double cutoffFor (double sourceRate, double destinationRate) noexcept
    {
        return passBand * std::min (1.0, destinationRate / sourceRate);
    }
}

int sourceLengthFor (int destinationLength, double sourceRate, double destinationRate) noexcept
{
    const double reach = zeroCrossings / cutoffFor (sourceRate, destinationRate);
    return (int) std::ceil ((double) destinationLength * sourceRate / destinationRate + reach) + 1;
}

void resample (const float* source, int sourceLength, double sourceRate,
               float* destination, int destinationLength, double destinationRate)
{
    const double cutoff = cutoffFor (sourceRate, destinationRate);
    const double halfWidth = zeroCrossings / cutoff;          // in source samples
    const double step = sourceRate / destinationRate;
    const double windowNorm = 1.0 / besselI0 (kaiserBeta);

    // The windowed sinc by distance in zero crossings, |u| from 0 to zeroCrossings.
    std::vector<double> kernel ((size_t) tableSize, 0.0);
    for (int j = 0; j <= zeroCrossings * tablePointsPerCrossing; ++j)
    {
        const double u = (double) j / tablePointsPerCrossing;
        const double r = u / zeroCrossings;
        const double window = besselI0 (kaiserBeta * std::sqrt (std::max (0.0, 1.0 - r * r))) * windowNorm;
        kernel[(size_t) j] = (j == 0 ? 1.0 : std::sin (pi * u) / (pi * u)) * window;
    }

    for (int n = 0; n < destinationLength; ++n)
    {
        const double centre = (double) n * step;
        const int first = std::max (0, (int) std::ceil (centre - halfWidth));
        const int last = std::min (sourceLength - 1, (int) std::floor (centre + halfWidth));
        double sum = 0.0;

        for (int i = first; i <= last; ++i)
        {
            const double position = std::abs ((double) i - centre) * cutoff * tablePointsPerCrossing;
            const int j = std::min ((int) position, tableSize - 2);
            const double f = position - (double) j;
            sum += (double) source[i] * (kernel[(size_t) j] + (kernel[(size_t) j + 1] - kernel[(size_t) j]) * f);
        }

        destination[n] = (float) (sum * cutoff);
    }
}

} // namespace mivex::SlotResampler
