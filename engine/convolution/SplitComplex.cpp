/*
 * Lays many half spectra out in one aligned allocation and provides the arithmetic loops for
 * convolving with them. The constructor sets the stride and the aligned start on which the
 * accessors and clear depend.
 */
#include "engine/convolution/SplitComplex.h"

#include "engine/convolution/WideVectorClones.h"

#include <algorithm>
#include <cstdint>

namespace mivex
{

SplitComplexArray::SplitComplexArray (size_t spectra, size_t bins)
    : count (spectra), binCount (bins)
{
    constexpr size_t alignment = 64;
    constexpr size_t floatsPerLine = alignment / sizeof (float);
    // Rounds up to whole 64-byte lines so that every run starts aligned: 257 bins take 272 floats.
    stride = (bins + floatsPerLine - 1) / floatsPerLine * floatsPerLine;

    if (count == 0 || stride == 0)
        return;

    // The factor 2 covers the real and imaginary runs; the extra 64 bytes leave room to move the
    // start up to a boundary.
    block = vantle::SystemBlock (2 * count * stride * sizeof (float) + alignment);
    const auto address = reinterpret_cast<std::uintptr_t> (block.data());
    first = reinterpret_cast<float*> ((address + alignment - 1) / alignment * alignment);
}

// An empty array has no block and a null start, so there is nothing to fill.
void SplitComplexArray::clear() noexcept
{
    if (first != nullptr)
        std::fill (first, first + 2 * count * stride, 0.0f);
}

// Plain loops over restrict pointers: the compiler turns them into vector operations. The
// multiply-accumulate carries most of the convolution's cost.

MIVEX_WIDE_VECTOR_CLONES
void complexMultiplyAccumulateArrays (float* __restrict accRe, float* __restrict accIm,
                                      const float* __restrict aRe, const float* __restrict aIm,
                                      const float* __restrict bRe, const float* __restrict bIm,
                                      size_t n) noexcept
{
    for (size_t k = 0; k < n; ++k)
    {
        accRe[k] += aRe[k] * bRe[k] - aIm[k] * bIm[k];
        accIm[k] += aRe[k] * bIm[k] + aIm[k] * bRe[k];
    }
}

void sumFloats (float* __restrict out, const float* __restrict a, const float* __restrict b, size_t n) noexcept
{
    if (a == nullptr || b == nullptr)
        return;

    for (size_t k = 0; k < n; ++k)
        out[k] = a[k] + b[k];
}

} // namespace mivex
