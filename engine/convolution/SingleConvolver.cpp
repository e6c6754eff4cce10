/*
 * Convolves one channel by cutting response and input into blocks, multiplying their spectra and
 * overlap-adding the inverse transforms. An init must come first: it takes the partition spectra
 * and sizes the buffers that process works in. process sends whole blocks to processWholeBlock and
 * gathers shorter runs in inputBlock, transforming the partly filled block again each time. Both
 * paths share the input ring, the overlap and ringPosition, which counts down so that slot
 * ringPosition + i (modulo the count) holds the block from i blocks ago.
 */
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
    // Rounds up so that a partial end gets a partition of its own: 1000 samples at a block size of
    // 256 give 1255 / 256 = 4.
    const int count = responseLength > 0 ? (responseLength + blockSize - 1) / blockSize : 0;
    const auto bins = (size_t) blockSize + 1;
    RealFFT fft;
    fft.init (2 * blockSize);
    vantle::Buffer<float> padded ((size_t) (2 * blockSize));
    PartitionSpectra partitions ((size_t) count, bins);

    for (int i = 0; i < count; ++i)
    {
        const int start = i * blockSize;
        const int length = std::min (responseLength - start, blockSize);

        // The zeros fill the second half and the end of a short last partition. Two blocks
        // convolve to 2 * blockSize - 1 samples, which would wrap round onto their own start in a
        // transform without this padding.
        padded.clear();
        std::copy (response + start, response + start + length, padded.data());
        fft.fft (padded.data(), partitions.re ((size_t) i), partitions.im ((size_t) i));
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

    // One input spectrum per response partition is enough: an older block has no partition left to
    // meet.
    inputSpectra = SplitComplexArray ((size_t) partitionCount, spectrumSize);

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
    // The response spectra stay, so process can go on afterwards without another init.
    inputSpectra.clear();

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
        // The last run takes what is left: 1025 bins go as 512, 512 and 1.
        const size_t count = std::min (run, spectrumSize - first);

        for (int i = firstPartition; i < partitionCount; ++i)
        {
            const auto& h = *responseSpectra;
            // Partition i meets the block from i blocks ago. With 4 partitions and ringPosition 3,
            // i = 0, 1, 2 read slots 3, 0, 1.
            const auto x = (size_t) ((ringPosition + i) % partitionCount);
            complexMultiplyAccumulateArrays (olderSum.re.data() + first, olderSum.im.data() + first,
                                             h.re ((size_t) i) + first, h.im ((size_t) i) + first,
                                             inputSpectra.re (x) + first, inputSpectra.im (x) + first, count);
        }
    }
}

void SingleConvolver::processWholeBlock (const float* input, float* output) noexcept
{
    const size_t B = (size_t) blockSize;
    float* const transform = transformBuffer.data();

    // Silence is transformed like any input, because the slot still holds the oldest block's
    // spectrum and must be overwritten.
    if (input != nullptr)
        std::copy (input, input + B, transform);
    else
        std::fill (transform, transform + B, 0.0f);

    std::fill (transform + B, transform + 2 * B, 0.0f);

    fft->fft (transform, inputSpectra.re ((size_t) ringPosition), inputSpectra.im ((size_t) ringPosition));

    // This sum includes partition 0, unlike the one process keeps; process rebuilds olderSum at
    // the start of each gathered block before reading it.
    sumPartitionsFrom (0);

    fft->ifft (transform, olderSum.re.data(), olderSum.im.data());
    // The first half plus the tail kept from the previous block is finished output; the second
    // half is the tail for the next block.
    sumFloats (output, transform, overlapBuffer.data(), B);
    std::copy (transform + B, transform + 2 * B, overlapBuffer.data());
    // Steps back onto the oldest block, which the next input replaces.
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

        // Stops at the block boundary, so a call that crosses it takes another turn of the loop.
        const int length = std::min (numSamples - p, blockSize - inputFill);

        // A null input writes nothing here and relies on inputBlock having been cleared when the
        // previous block was completed.
        if (input != nullptr)
            std::copy (input + p, input + p + length, inputBlock.data() + inputFill);

        // Samples yet to come go in as zeros. They cannot affect earlier output, so the results up
        // to the last gathered sample are already final.
        std::copy (inputBlock.data(), inputBlock.data() + B, transform);
        std::fill (transform + B, transform + 2 * B, 0.0f);

        float* const currentRe = inputSpectra.re ((size_t) ringPosition);
        float* const currentIm = inputSpectra.im ((size_t) ringPosition);
        fft->fft (transform, currentRe, currentIm);

        // Older blocks do not change while this one fills, so their sum is made once and reused by
        // the later calls.
        if (inputFill == 0)
            sumPartitionsFrom (1);

        std::copy (olderSum.re.data(), olderSum.re.data() + spectrumSize, blockSpectrum.re.data());
        std::copy (olderSum.im.data(), olderSum.im.data() + spectrumSize, blockSpectrum.im.data());

        complexMultiplyAccumulateArrays (blockSpectrum.re.data(), blockSpectrum.im.data(),
                                         currentRe, currentIm,
                                         responseSpectra->re (0), responseSpectra->im (0), spectrumSize);

        fft->ifft (transform, blockSpectrum.re.data(), blockSpectrum.im.data());

        // Earlier samples of the block were answered by earlier calls: with 100 gathered and 60
        // new, only values 100 to 159 are written.
        sumFloats (output + p, transform + inputFill, overlapBuffer.data() + inputFill, (size_t) length);

        inputFill += length;
        p += length;

        // Only a full block has its complete tail in the second half, so the overlap is replaced
        // here and not on partial calls.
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
