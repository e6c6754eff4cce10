#pragma once

#include "engine/units/Buffer.h"

#include <cstddef>

namespace mivex
{

/** A half spectrum held as separate arrays of real and imaginary parts. */
struct SplitComplex
{
    SplitComplex() = default;
    explicit SplitComplex (size_t newSize) { resize (newSize); }

    void resize (size_t newSize)
    {
        re.resize (newSize);
        im.resize (newSize);
        count = newSize;
    }

    void clear() noexcept
    {
        re.clear();
        im.clear();
    }

    size_t size() const noexcept { return count; }

    vantle::Buffer<float> re;
    vantle::Buffer<float> im;

private:
    size_t count = 0;
};

/** acc += a x b, element by element over n complex values. */
void complexMultiplyAccumulateArrays (float* accRe, float* accIm,
                                      const float* aRe, const float* aIm,
                                      const float* bRe, const float* bIm, size_t n) noexcept;

/** out = a + b; does nothing when either input is missing. */
void sumFloats (float* out, const float* a, const float* b, size_t n) noexcept;

} // namespace mivex
