#pragma once

#include <vector>

namespace mivex
{

/** The transform interface the partitioned convolver works through. */
class AudioFFTImpl
{
public:
    virtual ~AudioFFTImpl() = default;

    /** Prepares for real transforms of `size` samples (a power of two, at least 2). */
    virtual void init (int size) = 0;

    /** Forward transform of `size` real samples into size / 2 + 1 complex values, unscaled. */
    virtual void fft (const float* input, float* re, float* im) = 0;

    /** Inverse of fft: size / 2 + 1 complex values back to `size` real samples, scaled by 1 / size. */
    virtual void ifft (float* output, const float* re, const float* im) = 0;
};

/** A real FFT in double precision: one complex transform of half the size plus the split step.

    Floats are converted on the way in and out; all arithmetic runs on doubles, so long impulse
    responses convolve without the rounding noise of a single-precision transform.
*/
class RealFFT final : public AudioFFTImpl
{
public:
    void init (int size) override;
    void fft (const float* input, float* re, float* im) override;
    void ifft (float* output, const float* re, const float* im) override;

    int getSize() const noexcept { return size; }

private:
    void transformHalf() noexcept;   // in place on workRe/workIm, input in bit-reversed order

    int size = 0;
    int half = 0;                    // complex transform size
    std::vector<int> bitReversed;    // half entries
    std::vector<double> stageRe, stageIm;   // e^(-2 pi i k / len) for every stage, len = 8 .. half
    std::vector<double> splitRe, splitIm;   // e^(-2 pi i k / size), k < half
    std::vector<double> workRe, workIm;
};

} // namespace mivex
