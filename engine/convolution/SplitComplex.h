#pragma once

#include "engine/units/Buffer.h"
#include "engine/units/SystemBlock.h"

#include <cstddef>

namespace mivex
{

/** A half spectrum held as two arrays: the real values, then the imaginary ones. */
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

/** Many half spectra of one size in a single block: each spectrum's real values, then its
    imaginary values, every run starting on a 64-byte boundary. The spectra of a long response,
    or the ring of input blocks a convolver keeps, take one allocation rather than two per
    spectrum; a large block comes straight from the system and is returned to it when freed
    (vantle::SystemBlock), whichever thread made it. Zeroed when made. */
class SplitComplexArray
{
public:
    SplitComplexArray() = default;
    SplitComplexArray (size_t count, size_t bins);

    size_t size() const noexcept { return count; }
    size_t bins() const noexcept { return binCount; }

    float* re (size_t index) noexcept             { return first + index * 2 * stride; }
    float* im (size_t index) noexcept             { return re (index) + stride; }
    const float* re (size_t index) const noexcept { return first + index * 2 * stride; }
    const float* im (size_t index) const noexcept { return re (index) + stride; }

    void clear() noexcept;

private:
    vantle::SystemBlock block;
    float* first = nullptr;
    size_t count = 0, binCount = 0, stride = 0;   // stride: floats from one run to the next
};

/** acc += a x b, element by element over n complex values. */
void complexMultiplyAccumulateArrays (float* accRe, float* accIm,
                                      const float* aRe, const float* aIm,
                                      const float* bRe, const float* bIm, size_t n) noexcept;

/** out = a + b; does nothing when either input is missing. */
void sumFloats (float* out, const float* a, const float* b, size_t n) noexcept;

} // namespace mivex
