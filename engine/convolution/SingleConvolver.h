#pragma once

#include "engine/units/Buffer.h"
#include "engine/convolution/RealFFT.h"
#include "engine/convolution/SplitComplex.h"

#include <memory>
#include <vector>

namespace mivex
{

/** Uniformly partitioned overlap-add FFT convolution of one channel, without latency.

    The block being gathered is transformed again on every call, so each call answers with
    its own output at once. Used by one thread at a time (the two-stage convolver orders
    the hand-over between the audio thread and its background thread).
*/
class SingleConvolver
{
public:
    /** The spectra of a response's partitions; never changed once built, so convolvers may share them. */
    using PartitionSpectra = SplitComplexArray;

    SingleConvolver();
    virtual ~SingleConvolver();

    /** Splits the response into partitions of `blockSize` (a power of two) and transforms each. */
    static PartitionSpectra transformPartitions (int blockSize, const float* response, int responseLength);

    /** Splits the response into partitions of `blockSize` (a power of two). Called once on a new object. */
    bool init (int blockSize, const float* response, int responseLength);

    /** The same with partitions transformed before (by transformPartitions at this block size),
        which this convolver keeps alive and only reads. Called once on a new object. */
    bool init (int blockSize, std::shared_ptr<const PartitionSpectra> partitions);

    /** Writes the convolved samples to output (not added); a null input stands for silence.
        Allocates nothing. */
    void process (const float* input, float* output, int numSamples) noexcept;

    /** Forgets all input history, as if only silence had been heard. */
    void reset() noexcept;

    bool isInitialised() const noexcept { return initialised; }
    int getBlockSize() const noexcept { return blockSize; }
    int getPartitionCount() const noexcept { return partitionCount; }

private:
    void processWholeBlock (const float* input, float* output) noexcept;

    /** olderSum = partitions firstPartition .. P - 1 times the input blocks they meet. */
    void sumPartitionsFrom (int firstPartition) noexcept;

    bool initialised = false;
    int blockSize = 0;
    int transformSize = 0;
    int partitionCount = 0;
    size_t spectrumSize = 0;
    int ringPosition = 0;     // partition slot of the block being gathered
    int inputFill = 0;        // samples gathered in the current block

    SplitComplexArray inputSpectra;       // ring of the last P input blocks
    std::shared_ptr<const PartitionSpectra> responseSpectra;
    SplitComplex olderSum;        // older input blocks times partitions 1 .. P - 1
    SplitComplex blockSpectrum;
    vantle::Buffer<float> transformBuffer;
    vantle::Buffer<float> overlapBuffer;
    vantle::Buffer<float> inputBlock;
    std::unique_ptr<AudioFFTImpl> fft;
};

} // namespace mivex
