#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace mivex::test
{

/** One output sample of the linear convolution of x and h, summed directly in double precision. */
inline double directConvolutionAt (const std::vector<float>& x, const std::vector<float>& h, size_t k)
{
    double sum = 0.0;
    const size_t first = k + 1 > h.size() ? k + 1 - h.size() : 0;

    for (size_t j = first; j <= k && j < x.size(); ++j)
        sum += (double) x[j] * (double) h[k - j];

    return sum;
}

/** Worst error of `output` against the direct convolution, as a fraction of the norm product
    ||h|| x ||x over the window before the sample||. The window is the response's length, or two
    blocks when that is longer: a block transform spreads its rounding over all of its input.
    Checks every sample when that is cheap, otherwise the first samples, the samples around
    every multiple of `blockSize`, and an evenly spread selection of the rest. */
inline double worstConvolutionError (const std::vector<float>& x, const std::vector<float>& h,
                                     const std::vector<float>& output, size_t blockSize,
                                     double budget = 4.0e8)
{
    const size_t boundaryStep = blockSize;
    const size_t window = std::max (h.size(), 2 * blockSize);

    const size_t n = std::min (x.size(), output.size());

    std::vector<double> energyPrefix (n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        energyPrefix[i + 1] = energyPrefix[i] + (double) x[i] * (double) x[i];

    double responseEnergy = 0.0;
    for (float v : h)
        responseEnergy += (double) v * (double) v;

    std::vector<size_t> indices;
    const double fullCost = (double) n * (double) std::min (n, h.size());

    if (fullCost <= budget)
    {
        for (size_t k = 0; k < n; ++k)
            indices.push_back (k);
    }
    else
    {
        for (size_t k = 0; k < std::min<size_t> (n, 1024); ++k)
            indices.push_back (k);

        for (size_t b = boundaryStep; boundaryStep > 0 && b < n; b += boundaryStep)
            for (size_t k = b - std::min<size_t> (b, 2); k < std::min (n, b + 3); ++k)
                indices.push_back (k);

        const size_t perSample = std::min (n, h.size());
        const size_t spread = std::max<size_t> (1, (size_t) (budget / (double) perSample));
        const size_t stride = std::max<size_t> (1, n / spread);

        for (size_t k = 7; k < n; k += stride)
            indices.push_back (k);
    }

    double worst = 0.0;

    for (size_t k : indices)
    {
        const size_t windowStart = k + 1 > window ? k + 1 - window : 0;
        const double windowEnergy = energyPrefix[k + 1] - energyPrefix[windowStart];
        const double bound = std::sqrt (responseEnergy * windowEnergy) + 1.0e-30;
        const double error = std::abs ((double) output[k] - directConvolutionAt (x, h, k));
        worst = std::max (worst, error / bound);
    }

    return worst;
}

inline std::vector<float> randomSignal (size_t length, uint32_t seed, float amplitude = 1.0f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> value (-amplitude, amplitude);
    std::vector<float> signal (length);

    for (auto& s : signal)
        s = value (generator);

    return signal;
}

/** A decaying random response: loud at the start, about 80 dB down at its end. */
inline std::vector<float> decayingResponse (size_t length, uint32_t seed)
{
    auto response = randomSignal (length, seed);

    for (size_t i = 0; i < length; ++i)
        response[i] *= (float) std::exp (-9.2 * (double) i / (double) std::max<size_t> (length, 1));

    // A clear first and last sample: the length stays exactly as asked after trimming.
    if (length > 0)
    {
        response[length - 1] = 1.0e-3f;
        response[0] = 0.9f;
    }

    return response;
}

/** Call sizes for one run: a fixed size, or random sizes from 1 to `largest` (size 0). */
inline std::vector<int> callSizes (size_t total, int fixedSize, int largest, uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> size (1, std::max (1, largest));
    std::vector<int> sizes;

    for (size_t done = 0; done < total;)
    {
        const int next = (int) std::min<size_t> (total - done, (size_t) (fixedSize > 0 ? fixedSize : size (generator)));
        sizes.push_back (next);
        done += (size_t) next;
    }

    return sizes;
}

} // namespace mivex::test
