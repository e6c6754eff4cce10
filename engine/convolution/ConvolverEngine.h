#pragma once

#include "engine/convolution/Convolver.h"
#include "engine/units/LinearSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace mivex
{

/** The built-in spring impulse response turned into two convolvers (left and right), prepared
    for the host's rate and block size, followed by a smoothed wet gain.

    Loading and preparing run synchronously on the caller's thread (construction and
    prepareToPlay), never while processBlock runs.
*/
class ConvolverEngine
{
public:
    ConvolverEngine();
    ~ConvolverEngine();

    /** Reads the built-in response and prepares it; a gain of -1 (or any gain of 0 or less)
        normalises it instead. */
    void loadBuiltInImpulse (double hostSampleRate, double hostBlockSize, float gain);

    /** Scales or normalises a response, resamples it to the host rate and builds new convolvers. */
    void prepareImpulse (const juce::AudioBuffer<float>& response, double responseSampleRate,
                         double hostSampleRate, double hostBlockSize, float gain);

    /** Convolves the buffer's two channels in place and applies the wet gain. Allocates nothing. */
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** True once no load or preparation is running; gives up after 15 waits of 110 ms. */
    bool waitWhileRebuilding();

    void setWetGainTarget (float gain) noexcept { wetGain.setTarget (gain); }
    const LinearSmoother& getWetGain() const noexcept { return wetGain; }

    /** Resamples one channel at `ratio` (source rate / destination rate); source samples past
        the end count as 0 and are never read. */
    static void resampleChannel (juce::LagrangeInterpolator& interpolator, const float* source, int sourceLength,
                                 float* destination, int destinationLength, double ratio) noexcept;

    // State, for the spring effect, the tests and the benchmarks.
    bool isReady() const noexcept            { return ready.load(); }
    bool isRebuilding() const noexcept       { return rebuilding.load(); }
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    double getImpulseSampleRate() const noexcept { return irSampleRate; }
    int getBlockSize() const noexcept        { return blockSize; }
    int getHeadBlockSize() const noexcept    { return headBlockSize; }
    int getTailBlockSize() const noexcept    { return tailBlockSize; }
    int getImpulseLength() const noexcept    { return irLength; }
    int getImpulseChannels() const noexcept  { return irNumChannels; }
    double getImpulseGain() const noexcept   { return irGain; }
    int getWetBufferLength() const noexcept  { return wetBuffer.getNumSamples(); }
    const juce::AudioBuffer<float>& getResampledImpulse() const noexcept { return resampledIr; }
    int getLoadCount() const noexcept        { return loadCount; }

    /** Overrides the tail wait limit (half a block) of the current convolvers; for tests and benchmarks
        that run faster than real time. */
    void setTailWaitLimit (double milliseconds) noexcept;

    /** Tail-block ends at which the audio thread waited, and tails dropped, over both convolvers. */
    int getTailWaitCount() const noexcept;
    int getDroppedTailCount() const noexcept;

    static constexpr int minimumTailBlockSize = 8192;

private:
    void resampleImpulseResponse (const juce::AudioBuffer<float>& source, double sourceRate,
                                  juce::AudioBuffer<float>& destination, double destinationRate);

    double hostSampleRate = 44100.0;
    double irSampleRate = 44100.0;
    int blockSize = 0;
    int irNumChannels = 0;
    int irLength = 0;
    int headBlockSize = 256;
    int tailBlockSize = 512;
    LinearSmoother wetGain;       // audio thread (targets set between blocks)
    double irGain = 1.0;
    juce::AudioBuffer<float> wetBuffer { 2, 16 };
    juce::AudioBuffer<float> irBuffer;
    juce::AudioBuffer<float> irCopy;
    juce::AudioBuffer<float> resampledIr;

    // Written by the loading thread, read by processBlock and the waits: atomic, although the
    // host never overlaps preparation with processing.
    std::atomic<bool> ready { false };
    std::atomic<bool> rebuilding { false };

    std::unique_ptr<Convolver> leftConvolver;
    std::unique_ptr<Convolver> rightConvolver;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioFormatManager formatManager;
    juce::LagrangeInterpolator leftInterpolator;
    juce::LagrangeInterpolator rightInterpolator;
    int loadCount = 0;            // successful loads of the built-in response
};

} // namespace mivex
