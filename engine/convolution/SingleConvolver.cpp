#include "engine/convolution/SingleConvolver.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace mivex
{

SingleConvolver::SingleConvolver()
    : fft (std::make_unique<RealFFT>())
{
}

SingleConvolver::~SingleConvolver() = default;

SingleConvolver::PartitionSpectra SingleConvolver::transformPartitions (int blockSize, const float* response, int responseLength)
{
    const int count = responseLength > 0 ? (responseLength + blockSize - 1) / blockSize : 0;
    const auto bins = (size_t) blockSize + 1;
    RealFFT fft;
    fft.init (2 * blockSize);
    vantle::Buffer<float> padded ((size_t) (2 * blockSize));
    PartitionSpectra partitions;
    partitions.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const int start = i * blockSize;
        const int length = std::min (responseLength - start, blockSize);

        padded.clear();
        std::copy (response + start, response + start + length, padded.data());
        partitions.emplace_back (bins);
        fft.fft (padded.data(), partitions.back().re.data(), partitions.back().im.data());
    }

    return partitions;
}

bool SingleConvolver::init (int newBlockSize, const float* response, int responseLength)
{
    return init (newBlockSize, std::make_shared<const PartitionSpectra> (transformPartitions (newBlockSize, response, responseLength)));
}

bool SingleConvolver::init (int newBlockSize, std::shared_ptr<const PartitionSpectra> partitions)
{
    blockSize = newBlockSize;
    transformSize = 2 * newBlockSize;
    responseSpectra = std::move (partitions);
    partitionCount = responseSpectra != nullptr ? (int) responseSpectra->size() : 0;
    spectrumSize = (size_t) newBlockSize + 1;

    fft->init (transformSize);
    transformBuffer.resize ((size_t) transformSize);

    for (int i = 0; i < partitionCount; ++i)
        inputSpectra.push_back (std::make_unique<SplitComplex> (spectrumSize));

    olderSum.resize (spectrumSize);
    blockSpectrum.resize (spectrumSize);
    overlapBuffer.resize ((size_t) blockSize);
    inputBlock.resize ((size_t) blockSize);
    ringPosition = 0;
    inputFill = 0;
    initialised = true;
    return true;
}

void SingleConvolver::reset() noexcept
{
    for (auto& spectrum : inputSpectra)
        spectrum->clear();

    olderSum.clear();
    blockSpectrum.clear();
    transformBuffer.clear();
    overlapBuffer.clear();
    inputBlock.clear();
    ringPosition = 0;
    inputFill = 0;
}

void SingleConvolver::sumPartitionsFrom (int firstPartition) noexcept
{
    olderSum.clear();

    // A run of bins at a time through every partition: the sum stays in the cache while the
    // spectra stream past it once.
    constexpr size_t run = 512;

    for (size_t first = 0; first < spectrumSize; first += run)
    {
        const size_t count = std::min (run, spectrumSize - first);

        for (int i = firstPartition; i < partitionCount; ++i)
        {
            const SplitComplex& h = (*responseSpectra)[(size_t) i];
            const SplitComplex& x = *inputSpectra[(size_t) ((ringPosition + i) % partitionCount)];
            complexMultiplyAccumulateArrays (olderSum.re.data() + first, olderSum.im.data() + first,
                                             h.re.data() + first, h.im.data() + first,
                                             x.re.data() + first, x.im.data() + first, count);
        }
    }
}

void SingleConvolver::processWholeBlock (const float* input, float* output) noexcept
{
    const size_t B = (size_t) blockSize;
    float* const transform = transformBuffer.data();

    if (input != nullptr)
        std::copy (input, input + B, transform);
    else
        std::fill (transform, transform + B, 0.0f);

    std::fill (transform + B, transform + 2 * B, 0.0f);

    SplitComplex& current = *inputSpectra[(size_t) ringPosition];
    fft->fft (transform, current.re.data(), current.im.data());

    sumPartitionsFrom (0);

    fft->ifft (transform, olderSum.re.data(), olderSum.im.data());
    sumFloats (output, transform, overlapBuffer.data(), B);
    std::copy (transform + B, transform + 2 * B, overlapBuffer.data());
    ringPosition = ringPosition == 0 ? partitionCount - 1 : ringPosition - 1;
}

void SingleConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    // Denormal reverb tails would slow the transforms down.
    juce::ScopedNoDenormals noDenormals;

    if (partitionCount == 0 || ! initialised)
        return;

    const size_t B = (size_t) blockSize;
    float* const transform = transformBuffer.data();

    for (int p = 0; p < numSamples;)
    {
        // A whole block at once (the tail levels' every call): one sum over all partitions,
        // without gathering the input or copying the older partitions' sum.
        if (inputFill == 0 && numSamples - p >= blockSize)
        {
            processWholeBlock (input != nullptr ? input + p : nullptr, output + p);
            p += blockSize;
            continue;
        }

        const int length = std::min (numSamples - p, blockSize - inputFill);

        if (input != nullptr)
            std::copy (input + p, input + p + length, inputBlock.data() + inputFill);

        std::copy (inputBlock.data(), inputBlock.data() + B, transform);
        std::fill (transform + B, transform + 2 * B, 0.0f);

        SplitComplex& current = *inputSpectra[(size_t) ringPosition];
        fft->fft (transform, current.re.data(), current.im.data());

        if (inputFill == 0)
            sumPartitionsFrom (1);

        std::copy (olderSum.re.data(), olderSum.re.data() + spectrumSize, blockSpectrum.re.data());
        std::copy (olderSum.im.data(), olderSum.im.data() + spectrumSize, blockSpectrum.im.data());

        const SplitComplex& first = (*responseSpectra)[0];
        complexMultiplyAccumulateArrays (blockSpectrum.re.data(), blockSpectrum.im.data(),
                                         current.re.data(), current.im.data(),
                                         first.re.data(), first.im.data(), spectrumSize);

        fft->ifft (transform, blockSpectrum.re.data(), blockSpectrum.im.data());

        sumFloats (output + p, transform + inputFill, overlapBuffer.data() + inputFill, (size_t) length);

        inputFill += length;
        p += length;

        if (inputFill == blockSize)
        {
            inputBlock.clear();
            inputFill = 0;
            std::copy (transform + B, transform + 2 * B, overlapBuffer.data());
            ringPosition = ringPosition == 0 ? partitionCount - 1 : ringPosition - 1;
        }
    }
}

} // namespace mivex
