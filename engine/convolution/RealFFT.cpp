#include "engine/convolution/RealFFT.h"

#include "engine/convolution/WideVectorClones.h"

#include <cassert>
#include <cmath>

namespace mivex
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    /** One group of butterflies: the two halves never overlap. */
    MIVEX_WIDE_VECTOR_CLONES
    void butterflies (double* __restrict ur, double* __restrict ui, double* __restrict vr, double* __restrict vi,
                      const double* __restrict wr, const double* __restrict wi, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const double tr = wr[k] * vr[k] - wi[k] * vi[k];
            const double ti = wr[k] * vi[k] + wi[k] * vr[k];
            vr[k] = ur[k] - tr;
            vi[k] = ui[k] - ti;
            ur[k] += tr;
            ui[k] += ti;
        }
    }

    int log2Of (int powerOfTwo) noexcept
    {
        int bits = 0;

        while ((1 << bits) < powerOfTwo)
            ++bits;

        return bits;
    }
}

void RealFFT::init (int newSize)
{
    assert (newSize >= 2 && (newSize & (newSize - 1)) == 0);

    if (newSize == size)
        return;

    size = newSize;
    half = newSize / 2;

    const int bits = log2Of (half);
    bitReversed.assign ((size_t) half, 0);

    for (int i = 0; i < half; ++i)
    {
        int reversed = 0;

        for (int b = 0; b < bits; ++b)
            if ((i >> b) & 1)
                reversed |= 1 << (bits - 1 - b);

        bitReversed[(size_t) i] = reversed;
    }

    stageRe.clear();
    stageIm.clear();

    for (int len = 8; len <= half; len *= 2)
    {
        for (int k = 0; k < len / 2; ++k)
        {
            const double angle = -twoPi * (double) k / (double) len;
            stageRe.push_back (std::cos (angle));
            stageIm.push_back (std::sin (angle));
        }
    }

    splitRe.resize ((size_t) half);
    splitIm.resize ((size_t) half);

    for (int k = 0; k < half; ++k)
    {
        const double angle = -twoPi * (double) k / (double) size;
        splitRe[(size_t) k] = std::cos (angle);
        splitIm[(size_t) k] = std::sin (angle);
    }

    workRe.assign ((size_t) half, 0.0);
    workIm.assign ((size_t) half, 0.0);
}

void RealFFT::transformHalf() noexcept
{
    double* const xr = workRe.data();
    double* const xi = workIm.data();

    // The first two stages need no multiplications: their twiddles are 1 and -i.
    if (half >= 4)
    {
        for (int i = 0; i < half; i += 4)
        {
            const double ar = xr[i] + xr[i + 1],     ai = xi[i] + xi[i + 1];
            const double br = xr[i] - xr[i + 1],     bi = xi[i] - xi[i + 1];
            const double cr = xr[i + 2] + xr[i + 3], ci = xi[i + 2] + xi[i + 3];
            const double dr = xr[i + 2] - xr[i + 3], di = xi[i + 2] - xi[i + 3];

            xr[i] = ar + cr;         xi[i] = ai + ci;
            xr[i + 2] = ar - cr;     xi[i + 2] = ai - ci;
            xr[i + 1] = br + di;     xi[i + 1] = bi - dr;    // b + (-i) d
            xr[i + 3] = br - di;     xi[i + 3] = bi + dr;
        }
    }
    else if (half == 2)
    {
        const double ar = xr[0], ai = xi[0];
        xr[0] = ar + xr[1];      xi[0] = ai + xi[1];
        xr[1] = ar - xr[1];      xi[1] = ai - xi[1];
    }

    const double* wr = stageRe.data();
    const double* wi = stageIm.data();

    for (int len = 8; len <= half; len *= 2)
    {
        const int halfLen = len / 2;

        for (int start = 0; start < half; start += len)
            butterflies (xr + start, xi + start, xr + start + halfLen, xi + start + halfLen, wr, wi, halfLen);

        wr += halfLen;
        wi += halfLen;
    }
}

void RealFFT::fft (const float* input, float* re, float* im)
{
    // Even samples as real parts, odd samples as imaginary parts of one half-size transform.
    for (int m = 0; m < half; ++m)
    {
        const auto slot = (size_t) bitReversed[(size_t) m];
        workRe[slot] = (double) input[2 * m];
        workIm[slot] = (double) input[2 * m + 1];
    }

    transformHalf();

    re[0] = (float) (workRe[0] + workIm[0]);
    im[0] = 0.0f;
    re[half] = (float) (workRe[0] - workIm[0]);
    im[half] = 0.0f;

    for (int k = 1; k < half; ++k)
    {
        const auto a = (size_t) k;
        const auto b = (size_t) (half - k);

        // Spectra of the even and odd samples, separated from Z[k] and conj (Z[half - k]).
        const double evenRe = 0.5 * (workRe[a] + workRe[b]);
        const double evenIm = 0.5 * (workIm[a] - workIm[b]);
        const double oddRe = 0.5 * (workIm[a] + workIm[b]);
        const double oddIm = -0.5 * (workRe[a] - workRe[b]);

        const double wr = splitRe[a], wi = splitIm[a];
        re[k] = (float) (evenRe + wr * oddRe - wi * oddIm);
        im[k] = (float) (evenIm + wr * oddIm + wi * oddRe);
    }
}

void RealFFT::ifft (float* output, const float* re, const float* im)
{
    // Rebuild the half-size spectrum Z = E + iO, conjugated so that the forward pass inverts it.
    for (int k = 0; k < half; ++k)
    {
        const double xr = re[k];
        const double xi = k == 0 ? 0.0 : (double) im[k];
        const double cr = re[half - k];
        const double ci = k == 0 ? 0.0 : -(double) im[half - k];

        const double evenRe = 0.5 * (xr + cr);
        const double evenIm = 0.5 * (xi + ci);
        const double diffRe = 0.5 * (xr - cr);
        const double diffIm = 0.5 * (xi - ci);

        // O = diff / W^k = diff x conj (W^k)
        const double wr = splitRe[(size_t) k], wi = splitIm[(size_t) k];
        const double oddRe = diffRe * wr + diffIm * wi;
        const double oddIm = diffIm * wr - diffRe * wi;

        const auto slot = (size_t) bitReversed[(size_t) k];
        workRe[slot] = evenRe - oddIm;
        workIm[slot] = -(evenIm + oddRe);
    }

    transformHalf();

    const double scale = 1.0 / (double) half;

    for (int m = 0; m < half; ++m)
    {
        output[2 * m] = (float) (workRe[(size_t) m] * scale);
        output[2 * m + 1] = (float) (-workIm[(size_t) m] * scale);
    }
}

} // namespace mivex
