#pragma once

#include <memory>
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

/** A real FFT in single precision: one complex transform of half the size plus the split step.

    The complex transform is a radix-2 Stockham transform: every stage reads and writes whole
    runs of consecutive values, without the scattered reads of a bit-reversal pass, so that wide
    vector units carry it; the twiddle factors are computed in double precision and rounded once.
    The round trip of a long response's partitions stays far below the rounding of the samples
    themselves (see the tests, which hold it against a long-double DFT).
*/
class RealFFT final : public AudioFFTImpl
{
public:
    void init (int size) override;
    void fft (const float* input, float* re, float* im) override;
    void ifft (float* output, const float* re, const float* im) override;

    int getSize() const noexcept { return size; }

private:
    /** Transforms workRe/workIm in place (natural order in and out); returns nothing. */
    void transformHalf() noexcept;

    /** The twiddle factors of one size: the same for every transform of it, so held once per
        process while some transform uses them. */
    struct Twiddles
    {
        std::vector<float> stageRe, stageIm;     // e^(-2 pi i k / (2 s)), k < s, for s = 1, 2, 4 .. half / 2
        std::vector<float> splitRe, splitIm;     // e^(-2 pi i k / size), k < half
    };

    static std::shared_ptr<const Twiddles> twiddlesFor (int size);

    int size = 0;
    int half = 0;                            // complex transform size
    std::shared_ptr<const Twiddles> twiddles;
    std::vector<float> workRe, workIm;       // the complex values being transformed
    std::vector<float> spareRe, spareIm;     // the other half of each stage's ping-pong
};

} // namespace mivex
