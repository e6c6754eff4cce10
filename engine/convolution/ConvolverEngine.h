#pragma once

#include "engine/convolution/Convolver.h"
#include "engine/convolution/PreparationThread.h"
#include "engine/units/LinearSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace mivex
{
struct PreparedResponse;

/** The built-in spring impulse response turned into two convolvers (left and right), prepared
    for the host's rate, followed by a smoothed wet gain.

    The partitioning is fixed (head blocks of an eighth of the tail block, tail levels from tailBlockSize on)
    and independent of the host's block size, which only sizes the wet buffer. Preparing the
    response (reading, normalising, resampling, transforming every partition) runs either on
    the caller's thread or, for prepareToPlay, on the process's "ConvolutionPrepare" thread
    (PreparationThread, shared by every engine), so that activation returns at once; until
    the convolvers are ready, processBlock leaves its buffer untouched. The time-domain copies
    of the response are freed once the convolvers are built.
*/
class ConvolverEngine
{
public:
    ConvolverEngine();
    ~ConvolverEngine();

    /** Reads the built-in response and prepares it on the calling thread; a gain of -1 (or any
        gain of 0 or less) normalises it instead. */
    void loadBuiltInImpulse (double hostSampleRate, double hostBlockSize, float gain);

    /** The same, prepared on the process's preparation thread; returns at once. Not for the
        audio thread, and never while processBlock runs. */
    void loadBuiltInImpulseInBackground (double hostSampleRate, double hostBlockSize, float gain);

    /** Scales or normalises a response, resamples it to the host rate and builds new convolvers,
        on the calling thread. */
    void prepareImpulse (const juce::AudioBuffer<float>& response, double responseSampleRate,
                         double hostSampleRate, double hostBlockSize, float gain);

    /** Sizes the wet buffer for a host block size; the convolvers stay as they are. */
    void setHostBlockSize (double hostBlockSize);

    /** Convolves the buffer's two channels in place and applies the wet gain. Allocates nothing. */
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** True once no load or preparation is running; gives up after 15 waits of 110 ms. */
    bool waitWhileRebuilding();

    /** Waits until the convolvers are ready (a background preparation has finished). */
    bool waitUntilReady (int timeoutMilliseconds) const;

    void setWetGainTarget (float gain) noexcept { wetGain.setTarget (gain); }
    const LinearSmoother& getWetGain() const noexcept { return wetGain; }

    /** Offline rendering (the host's non-real-time mode): the convolvers wait for every tail
        result. Audio thread, once per block. */
    void setNonRealtime (bool isNonRealtime) noexcept;

    /** The response as the convolvers get it: scaled by `gain`, or normalised by the louder
        channel's energy for a gain of 0 or less (factor bounded to 0.005 .. 2), then resampled
        to the host rate. Returns the factor applied. */
    static double prepareResponse (const juce::AudioBuffer<float>& source, double sourceRate,
                                   double hostSampleRate, float gain, juce::AudioBuffer<float>& destination);

    /** The built-in response prepared for a host rate (normalised), as the spring hears it. */
    static juce::AudioBuffer<float> builtInResponse (double hostSampleRate);

    /** Resamples one channel at `ratio` (source rate / destination rate); source samples past
        the end count as 0 and are never read. */
    static void resampleChannel (juce::LagrangeInterpolator& interpolator, const float* source, int sourceLength,
                                 float* destination, int destinationLength, double ratio) noexcept;

    // State, for the spring effect, the tests and the benchmarks (read when no preparation runs).
    bool isReady() const noexcept            { return ready.load (std::memory_order_acquire); }
    bool isRebuilding() const noexcept       { return rebuilding.load(); }
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    double getImpulseSampleRate() const noexcept { return irSampleRate; }
    int getBlockSize() const noexcept        { return blockSize; }
    int getHeadBlockSize() const noexcept    { return headBlockSizeFor (tailBlockSize); }
    int getTailBlockSize() const noexcept    { return tailBlockSize; }
    int getImpulseLength() const noexcept    { return irLength; }
    int getResampledLength() const noexcept  { return resampledLength; }
    int getImpulseChannels() const noexcept  { return irNumChannels; }
    double getImpulseGain() const noexcept   { return irGain; }
    int getWetBufferLength() const noexcept  { return wetBuffer.getNumSamples(); }
    int getLoadCount() const noexcept        { return loadCount.load(); }
    const Convolver* getConvolver (int channel) const noexcept { return channel == 0 ? leftConvolver.get() : rightConvolver.get(); }

    /** Overrides the tail wait limit (half a block) of the convolvers; for tests and benchmarks
        that run faster than real time. */
    void setTailWaitLimit (double milliseconds) noexcept;

    /** Hand-overs at which the audio thread waited, and tail blocks dropped, over both convolvers
        (and over every convolver this engine has had). */
    int getTailWaitCount() const noexcept;
    int getDroppedTailCount() const noexcept;

    /** Tail jobs the audio thread ran itself, over both current convolvers. */
    int getCallerRunJobCount() const noexcept;

    // The partitioning: head partitions of T / 8 samples (64 for every host block up to 512) on
    // the audio thread, covering [0, 2T), then tail levels of T, 4T and 16T samples on the
    // convolvers' threads, T = 512 for every host block up to 512. A tail level's result is due
    // one of its blocks after its input is complete, so its block must not be shorter than the
    // host's: T grows only for host blocks longer than 512. The head keeps 16 partitions: short
    // enough that a 32-sample call re-transforms little, few enough that long calls multiply little.
    static constexpr int minimumTailBlockSize = 512;
    static constexpr int headBlockSizeFor (int tailBlockSize) noexcept { return tailBlockSize / 8; }
    static int tailBlockSizeFor (double hostBlockSize) noexcept;

private:
    void stopBackgroundPreparation();
    void build (const juce::AudioBuffer<float>* response, double responseSampleRate,
                double newHostSampleRate, float gain) noexcept;
    std::shared_ptr<const PreparedResponse> prepare (const juce::AudioBuffer<float>* response, double responseSampleRate,
                                                            double newHostSampleRate, float gain) const;
    void install (std::unique_ptr<Convolver> left, std::unique_ptr<Convolver> right) noexcept;
    struct RetiredConvolvers
    {
        std::unique_ptr<Convolver> left, right;
    };

    /** Hands the convolvers in use over, for the caller to free before it builds new ones. */
    RetiredConvolvers beginPreparation (double newHostSampleRate, double hostBlockSize);

    // Written by the preparing thread before `ready` is raised (release); read after it is seen.
    double hostSampleRate = 44100.0;
    double irSampleRate = 44100.0;
    int blockSize = 0;
    int irNumChannels = 0;
    int irLength = 0;
    int resampledLength = 0;
    double irGain = 1.0;
    double tailWaitLimitMs = 2.0;
    int tailBlockSize = minimumTailBlockSize;
    std::unique_ptr<Convolver> leftConvolver;
    std::unique_ptr<Convolver> rightConvolver;

    LinearSmoother wetGain;       // audio thread (targets set between blocks)
    juce::AudioBuffer<float> wetBuffer { 2, 16 };

    std::atomic<bool> ready { false };        // raised by the preparing thread, read by processBlock
    std::atomic<bool> rebuilding { false };
    std::atomic<bool> cancelPreparation { false };   // set by the host's thread, read by the preparing thread
    std::atomic<bool> nonRealtime { false };          // audio thread
    std::atomic<int> loadCount { 0 };                 // loads of the built-in response begun
    std::atomic<int> droppedBefore { 0 }, waitsBefore { 0 };   // counts of convolvers replaced
    std::shared_ptr<PreparationThread> preparations;  // host's thread: taken at the first background load
    PreparationThread::Ticket pendingPreparation = 0; // host's thread: the load posted last, 0 once stopped
};

} // namespace mivex
