#include "engine/convolution/RealFFT.h"

#include "engine/convolution/WideVectorClones.h"

#include <cassert>
#include <cmath>
#include <map>
#include <mutex>

namespace mivex
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    /** The first two stages at once (their twiddles are 1 and -i, no multiplications), from x
        into y: y[4g .. 4g + 3] from x[g], x[g + q], x[g + 2q], x[g + 3q], q = n / 4. */
    void firstTwoStages (const float* __restrict xr, const float* __restrict xi,
                         float* __restrict yr, float* __restrict yi, int n) noexcept
    {
        const int q = n / 4, h = n / 2;

        for (int g = 0; g < q; ++g)
        {
            const float a0r = xr[g] + xr[g + h],         a0i = xi[g] + xi[g + h];
            const float a1r = xr[g] - xr[g + h],         a1i = xi[g] - xi[g + h];
            const float b0r = xr[g + q] + xr[g + q + h], b0i = xi[g + q] + xi[g + q + h];
            const float b1r = xr[g + q] - xr[g + q + h], b1i = xi[g + q] - xi[g + q + h];

            yr[4 * g] = a0r + b0r;          yi[4 * g] = a0i + b0i;
            yr[4 * g + 2] = a0r - b0r;      yi[4 * g + 2] = a0i - b0i;
            yr[4 * g + 1] = a1r + b1i;      yi[4 * g + 1] = a1i - b1r;   // a1 + (-i) b1
            yr[4 * g + 3] = a1r - b1i;      yi[4 * g + 3] = a1i + b1r;
        }
    }

    /** Stages of size s = 4, 8 .. n / 2 of a Stockham transform, ping-ponging between the two
        pairs of arrays; returns true when the result ends in the second pair. Group g of a stage
        takes a = x[g s ..], b = x[g s + n/2 ..] and writes y[2 g s ..] = a + w b and
        y[2 g s + s ..] = a - w b over s consecutive values. */
    MIVEX_WIDE_VECTOR_CLONES
    bool laterStages (float* xr, float* xi, float* yr, float* yi, const float* wr, const float* wi, int n) noexcept
    {
        const int h = n / 2;
        bool inSecond = false;

        for (int s = 4; s < n; s *= 2)
        {
            for (int g = 0; g < h / s; ++g)
            {
                const float* __restrict ar = xr + g * s;
                const float* __restrict ai = xi + g * s;
                const float* __restrict br = xr + g * s + h;
                const float* __restrict bi = xi + g * s + h;
                float* __restrict y0r = yr + 2 * g * s;
                float* __restrict y0i = yi + 2 * g * s;
                float* __restrict y1r = yr + 2 * g * s + s;
                float* __restrict y1i = yi + 2 * g * s + s;

                // The four runs never overlap (a and b lie in x, the outputs in y).
               #if defined (__GNUC__) && ! defined (__clang__)
                #pragma GCC ivdep
               #endif
                for (int k = 0; k < s; ++k)
                {
                    const float tr = wr[k] * br[k] - wi[k] * bi[k];
                    const float ti = wr[k] * bi[k] + wi[k] * br[k];
                    y0r[k] = ar[k] + tr;
                    y0i[k] = ai[k] + ti;
                    y1r[k] = ar[k] - tr;
                    y1i[k] = ai[k] - ti;
                }
            }

            wr += s;
            wi += s;
            std::swap (xr, yr);
            std::swap (xi, yi);
            inSecond = ! inSecond;
        }

        return inSecond;
    }

    /** The split step of the forward transform: the half-size spectrum z into the real
        input's spectrum, bins 1 .. half - 1. */
    MIVEX_WIDE_VECTOR_CLONES
    void splitForward (const float* __restrict zr, const float* __restrict zi,
                       const float* __restrict wr, const float* __restrict wi,
                       float* __restrict re, float* __restrict im, int half) noexcept
    {
        for (int k = 1; k < half; ++k)
        {
            const int b = half - k;
            const float evenRe = 0.5f * (zr[k] + zr[b]);
            const float evenIm = 0.5f * (zi[k] - zi[b]);
            const float oddRe = 0.5f * (zi[k] + zi[b]);
            const float oddIm = -0.5f * (zr[k] - zr[b]);
            re[k] = evenRe + wr[k] * oddRe - wi[k] * oddIm;
            im[k] = evenIm + wr[k] * oddIm + wi[k] * oddRe;
        }
    }

    /** The inverse's first step: the real signal's spectrum into the conjugated half-size
        spectrum z, bins 1 .. half - 1. */
    MIVEX_WIDE_VECTOR_CLONES
    void splitInverse (const float* __restrict re, const float* __restrict im,
                       const float* __restrict wr, const float* __restrict wi,
                       float* __restrict zr, float* __restrict zi, int half) noexcept
    {
        for (int k = 1; k < half; ++k)
        {
            const float evenRe = 0.5f * (re[k] + re[half - k]);
            const float evenIm = 0.5f * (im[k] - im[half - k]);
            const float diffRe = 0.5f * (re[k] - re[half - k]);
            const float diffIm = 0.5f * (im[k] + im[half - k]);

            // O = diff / W^k = diff x conj (W^k)
            const float oddRe = diffRe * wr[k] + diffIm * wi[k];
            const float oddIm = diffIm * wr[k] - diffRe * wi[k];
            zr[k] = evenRe - oddIm;
            zi[k] = -(evenIm + oddRe);
        }
    }
}

std::shared_ptr<const RealFFT::Twiddles> RealFFT::twiddlesFor (int size)
{
    static std::mutex lock;
    static std::map<int, std::weak_ptr<const Twiddles>> shared;
    const std::lock_guard<std::mutex> guard (lock);

    if (auto found = shared[size].lock())
        return found;

    auto made = std::make_shared<Twiddles>();
    const int half = size / 2;

    for (int s = 1; s < half; s *= 2)
    {
        for (int k = 0; k < s; ++k)
        {
            const double angle = -twoPi * (double) k / (double) (2 * s);
            made->stageRe.push_back ((float) std::cos (angle));
            made->stageIm.push_back ((float) std::sin (angle));
        }
    }

    made->splitRe.resize ((size_t) half);
    made->splitIm.resize ((size_t) half);

    for (int k = 0; k < half; ++k)
    {
        const double angle = -twoPi * (double) k / (double) size;
        made->splitRe[(size_t) k] = (float) std::cos (angle);
        made->splitIm[(size_t) k] = (float) std::sin (angle);
    }

    shared[size] = made;
    return made;
}

void RealFFT::init (int newSize)
{
    assert (newSize >= 2 && (newSize & (newSize - 1)) == 0);

    if (newSize == size)
        return;

    size = newSize;
    half = newSize / 2;
    twiddles = twiddlesFor (newSize);

    for (auto* v : { &workRe, &workIm, &spareRe, &spareIm })
        v->assign ((size_t) half, 0.0f);
}

void RealFFT::transformHalf() noexcept
{
    float* const xr = workRe.data();
    float* const xi = workIm.data();
    float* const yr = spareRe.data();
    float* const yi = spareIm.data();

    if (half == 2)
    {
        const float ar = xr[0], ai = xi[0];
        xr[0] = ar + xr[1];      xi[0] = ai + xi[1];
        xr[1] = ar - xr[1];      xi[1] = ai - xi[1];
        return;
    }

    if (half < 4)
        return;

    // The twiddles of the stages from s = 4 on start after those of s = 1 and 2.
    firstTwoStages (xr, xi, yr, yi, half);
    const bool inWork = laterStages (yr, yi, xr, xi, twiddles->stageRe.data() + 3, twiddles->stageIm.data() + 3, half);

    if (! inWork)
    {
        workRe.swap (spareRe);
        workIm.swap (spareIm);
    }
}

void RealFFT::fft (const float* input, float* re, float* im)
{
    // Even samples as the real values, odd samples as the imaginary values of one half-size transform.
    for (int m = 0; m < half; ++m)
    {
        workRe[(size_t) m] = input[2 * m];
        workIm[(size_t) m] = input[2 * m + 1];
    }

    transformHalf();

    const float* const zr = workRe.data();
    const float* const zi = workIm.data();

    re[0] = zr[0] + zi[0];
    im[0] = 0.0f;
    re[half] = zr[0] - zi[0];
    im[half] = 0.0f;

    splitForward (zr, zi, twiddles->splitRe.data(), twiddles->splitIm.data(), re, im, half);
}

void RealFFT::ifft (float* output, const float* re, const float* im)
{
    // Rebuild the half-size spectrum Z = E + iO, conjugated so that the forward pass inverts it.
    workRe[0] = 0.5f * (re[0] + re[half]);
    workIm[0] = -0.5f * (re[0] - re[half]);
    splitInverse (re, im, twiddles->splitRe.data(), twiddles->splitIm.data(), workRe.data(), workIm.data(), half);

    transformHalf();

    const float scale = 1.0f / (float) half;

    for (int m = 0; m < half; ++m)
    {
        output[2 * m] = workRe[(size_t) m] * scale;
        output[2 * m + 1] = -workIm[(size_t) m] * scale;
    }
}

} // namespace mivex
