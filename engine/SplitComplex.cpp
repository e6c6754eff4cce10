/*
 * Adds complex products to running sums, with real and imaginary parts in separate arrays, and
 * sums two float arrays element by element.
 */
#include "engine/SplitComplex.h"

namespace mivex
{

// Plain loops in groups of four: the compiler turns each group into one vector operation.

void complexMultiplyAccumulateArrays (float* __restrict accRe, float* __restrict accIm,
                                      const float* __restrict aRe, const float* __restrict aIm,
                                      const float* __restrict bRe, const float* __restrict bIm,
                                      size_t n) noexcept
{
    size_t k = 0;

    for (; k + 4 <= n; k += 4)
    {
        for (size_t j = k; j < k + 4; ++j)
        {
            accRe[j] += aRe[j] * bRe[j] - aIm[j] * bIm[j];
            accIm[j] += aRe[j] * bIm[j] + aIm[j] * bRe[j];
        }
    }

    // With n = 10 the groups stop at k = 8, leaving 8 and 9.
    for (; k < n; ++k)
    {
        accRe[k] += aRe[k] * bRe[k] - aIm[k] * bIm[k];
        accIm[k] += aRe[k] * bIm[k] + aIm[k] * bRe[k];
    }
}

void sumFloats (float* __restrict out, const float* __restrict a, const float* __restrict b, size_t n) noexcept
{
    // A null input leaves out as it was, not zeroed.
    if (a == nullptr || b == nullptr)
        return;

    size_t k = 0;

    for (; k + 4 <= n; k += 4)
        for (size_t j = k; j < k + 4; ++j)
            out[j] = a[j] + b[j];

    for (; k < n; ++k)
        out[k] = a[k] + b[k];
}

} // namespace mivex
