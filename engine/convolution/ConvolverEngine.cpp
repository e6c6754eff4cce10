#include "engine/convolution/ConvolverEngine.h"

#include "engine/convolution/SharedResponses.h"
#include "engine/convolution/SpringImpulse.h"

#include <cmath>
#include <utility>

namespace mivex
{
namespace
{
    // Normalisation factors outside this range would make the reverb silent or deafening.
    constexpr double smallestImpulseGain = 0.005;
    constexpr double largestImpulseGain = 2.0;

    double unitEnergyFactor (const float* samples, int length) noexcept
    {
        double energy = 0.0;

        for (int i = 0; i < length; ++i)
            energy += (double) (samples[i] * samples[i]);

        return 1.0 / std::sqrt (energy);   // infinite for a silent channel
    }

    /** The built-in file's samples and rate; false when no reader can be made for it. */
    bool readBuiltInFile (juce::AudioBuffer<float>& destination, double& fileSampleRate)
    {
        juce::WavAudioFormat wav;
        const auto resource = builtInSpringImpulse();
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (
            new juce::MemoryInputStream (resource.data, resource.size, false), true));

        if (reader == nullptr)
            return false;

        const int length = (int) reader->lengthInSamples;
        destination.setSize ((int) reader->numChannels, length);
        destination.clear();
        reader->read (&destination, 0, length, 0, true, true);
        fileSampleRate = reader->sampleRate;
        return true;
    }
}

ConvolverEngine::ConvolverEngine()
{
    wetGain.setSampleRate (hostSampleRate);
    wetGain.reset (0.01);
    wetGain.setCurrentAndTarget (1.0f);
}

ConvolverEngine::~ConvolverEngine()
{
    stopBackgroundPreparation();
    rightConvolver.reset();
    leftConvolver.reset();
}

bool ConvolverEngine::waitWhileRebuilding()
{
    if (! rebuilding.load())
        return true;

    for (int attempt = 0; attempt < 15; ++attempt)
    {
        juce::Time::waitForMillisecondCounter (juce::Time::getMillisecondCounter() + 110);

        if (! rebuilding.load())
            return true;
    }

    return false;
}

bool ConvolverEngine::waitUntilReady (int timeoutMilliseconds) const
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (! isReady())
    {
        // A preparation that failed (no reader) leaves nothing to wait for.
        if (! rebuilding.load() || juce::Time::getMillisecondCounterHiRes() > deadline)
            return isReady();

        juce::Thread::sleep (1);
    }

    return true;
}

void ConvolverEngine::stopBackgroundPreparation()
{
    if (pendingPreparation == 0)
        return;

    // A load that has not started is dropped; one that runs sees the flag and ends early.
    cancelPreparation = true;
    if (preparations->cancel (std::exchange (pendingPreparation, 0)))
        rebuilding = false;
    cancelPreparation = false;
}

int ConvolverEngine::tailBlockSizeFor (double hostBlockSize) noexcept
{
    int size = minimumTailBlockSize;

    while (size < (int) hostBlockSize)
        size *= 2;

    return size;
}

void ConvolverEngine::setHostBlockSize (double hostBlockSize)
{
    blockSize = (int) hostBlockSize;

    if (blockSize > wetBuffer.getNumSamples())
    {
        wetBuffer.setSize (2, blockSize + 1);
        wetBuffer.clear();
    }

    // Never wait longer than half a block for a tail: the block would be late.
    tailWaitLimitMs = 500.0 * (double) std::max (1, blockSize) / hostSampleRate;

    if (isReady())
        setTailWaitLimit (tailWaitLimitMs);
}

ConvolverEngine::RetiredConvolvers ConvolverEngine::beginPreparation (double newHostSampleRate, double hostBlockSize)
{
    // The audio thread is not running (the host never overlaps preparation with processing).
    if (isReady())
    {
        droppedBefore += leftConvolver->getDroppedTailCount() + rightConvolver->getDroppedTailCount();
        waitsBefore += leftConvolver->getTailWaitCount() + rightConvolver->getTailWaitCount();
    }

    ready = false;
    rebuilding = true;

    // The old convolvers (and their threads) go before the new ones start: the caller frees them.
    RetiredConvolvers retired { std::move (leftConvolver), std::move (rightConvolver) };

    hostSampleRate = newHostSampleRate;
    tailBlockSize = tailBlockSizeFor (hostBlockSize);
    wetGain.setSampleRate (newHostSampleRate);
    wetGain.reset (0.01);
    setHostBlockSize (hostBlockSize);
    return retired;
}

void ConvolverEngine::loadBuiltInImpulse (double newHostSampleRate, double hostBlockSize, float gain)
{
    stopBackgroundPreparation();

    if (! waitWhileRebuilding())
        return;

    beginPreparation (newHostSampleRate, hostBlockSize);   // the old convolvers go at once
    ++loadCount;
    build (nullptr, 0.0, newHostSampleRate, gain);
}

void ConvolverEngine::loadBuiltInImpulseInBackground (double newHostSampleRate, double hostBlockSize, float gain)
{
    stopBackgroundPreparation();

    if (! waitWhileRebuilding())
        return;

    // The old convolvers are freed on the preparation thread too, before the new ones are built:
    // activation neither waits for their threads nor gives their memory back itself.
    auto retired = std::make_shared<RetiredConvolvers> (beginPreparation (newHostSampleRate, hostBlockSize));
    ++loadCount;

    if (preparations == nullptr)
        preparations = PreparationThread::getInstance();

    pendingPreparation = preparations->post ([this, newHostSampleRate, gain, retired]
    {
        *retired = {};
        build (nullptr, 0.0, newHostSampleRate, gain);
    });
}

void ConvolverEngine::prepareImpulse (const juce::AudioBuffer<float>& response, double responseSampleRate,
                                      double newHostSampleRate, double hostBlockSize, float gain)
{
    stopBackgroundPreparation();

    if (! waitWhileRebuilding())
        return;

    beginPreparation (newHostSampleRate, hostBlockSize);   // the old convolvers go at once
    build (&response, responseSampleRate, newHostSampleRate, gain);
}

std::shared_ptr<const PreparedResponse> ConvolverEngine::prepare (const juce::AudioBuffer<float>* response, double responseSampleRate,
                                                                  double newHostSampleRate, float gain) const
{
    // Every time-domain copy lives only as long as this call.
    juce::AudioBuffer<float> fileSamples, resampled;

    if (response == nullptr)
    {
        if (! readBuiltInFile (fileSamples, responseSampleRate))
            return nullptr;   // no reader: the spring stays dry

        response = &fileSamples;
    }

    auto prepared = std::make_shared<PreparedResponse>();
    prepared->sourceChannels = response->getNumChannels();
    prepared->sourceLength = response->getNumSamples();
    prepared->sourceSampleRate = responseSampleRate;
    prepared->gain = prepareResponse (*response, responseSampleRate, newHostSampleRate, gain, resampled);
    fileSamples.setSize (0, 0);
    prepared->resampledLength = resampled.getNumSamples();

    if (resampled.getNumChannels() == 0)
        return nullptr;

    for (int c = 0; c < 2; ++c)
    {
        if (cancelPreparation.load())
            return nullptr;

        if (c == 1 && resampled.getNumChannels() == 1)
            prepared->channels[1] = prepared->channels[0];
        else
            prepared->channels[c] = DoubleConvolver::partition (headBlockSizeFor (tailBlockSize), tailBlockSize, resampled.getReadPointer (c),
                                                                resampled.getNumSamples());
    }

    return prepared;
}

void ConvolverEngine::build (const juce::AudioBuffer<float>* response, double responseSampleRate,
                             double newHostSampleRate, float gain) noexcept
{
    // The built-in response at one rate is the same for every instance: its spectra are held once.
    const auto prepared = response != nullptr
        ? prepare (response, responseSampleRate, newHostSampleRate, gain)
        : SharedResponses::findOrBuild ({ newHostSampleRate, headBlockSizeFor (tailBlockSize), tailBlockSize, gain },
                                        [&] { return prepare (nullptr, 0.0, newHostSampleRate, gain); });

    if (prepared == nullptr || cancelPreparation.load())
    {
        rebuilding = false;
        return;
    }

    irNumChannels = prepared->sourceChannels;
    irLength = prepared->sourceLength;
    irSampleRate = prepared->sourceSampleRate;
    irGain = prepared->gain;
    resampledLength = prepared->resampledLength;

    auto left = std::make_unique<Convolver>();
    auto right = std::make_unique<Convolver>();
    // The convolvers hold the whole prepared response: it stays shared for as long as they live.
    for (int c = 0; c < 2; ++c)
        (c == 0 ? left : right)->init (std::shared_ptr<const DoubleConvolver::PartitionedResponse> (prepared, prepared->channels[c].get()));

    // The tail threads look for work three times per smallest tail block, which leaves them
    // two thirds of a block for the work.
    const int pollMs = (int) (1000.0 / 3.0 * tailBlockSize / newHostSampleRate);

    for (auto* convolver : { left.get(), right.get() })
    {
        convolver->setTailWaitLimit (tailWaitLimitMs);
        convolver->setPollInterval (pollMs);
        convolver->setHandOverPeriod (1000.0 * tailBlockSize / newHostSampleRate);
        convolver->setNonRealtime (nonRealtime.load());
    }

    leftConvolver = std::move (left);
    rightConvolver = std::move (right);
    ready.store (true, std::memory_order_release);
    rebuilding = false;   // after ready: a waiter that sees no preparation running sees the result
}

double ConvolverEngine::prepareResponse (const juce::AudioBuffer<float>& source, double sourceRate,
                                         double destinationRate, float gain, juce::AudioBuffer<float>& destination)
{
    const int channels = source.getNumChannels();
    const int length = source.getNumSamples();
    double factor = gain;

    if (gain <= 0.0f)
    {
        factor = channels > 0 ? unitEnergyFactor (source.getReadPointer (0), length) : 0.0;

        if (channels > 1)
            factor = std::min (factor, unitEnergyFactor (source.getReadPointer (1), length));

        factor = factor < smallestImpulseGain ? smallestImpulseGain : std::min (factor, largestImpulseGain);
    }

    const bool sameRate = std::abs (sourceRate - destinationRate) < 1.0e-6;
    const double ratio = sourceRate / destinationRate;
    const int destinationLength = sameRate ? length : (int) std::ceil ((double) length / ratio);
    destination.setSize (channels, destinationLength);
    destination.clear();

    if (sameRate)
    {
        for (int c = 0; c < std::min (channels, 2); ++c)
            destination.copyFrom (c, 0, source, c, 0, length);

        destination.applyGain ((float) factor);
        return factor;
    }

    // Scaled first, in single precision, as the samples the resampler reads.
    juce::AudioBuffer<float> scaled (source);
    scaled.applyGain ((float) factor);
    juce::LagrangeInterpolator interpolator;

    for (int c = 0; c < std::min (channels, 2); ++c)
        resampleChannel (interpolator, scaled.getReadPointer (c), length, destination.getWritePointer (c),
                         destinationLength, ratio);

    // Keeps the reverb's loudness independent of the host rate.
    destination.applyGain ((float) ratio);
    return factor;
}

juce::AudioBuffer<float> ConvolverEngine::builtInResponse (double hostSampleRate)
{
    juce::AudioBuffer<float> file, prepared;
    double fileRate = 0.0;

    if (readBuiltInFile (file, fileRate))
        prepareResponse (file, fileRate, hostSampleRate, -1.0f, prepared);

    return prepared;
}

void ConvolverEngine::resampleChannel (juce::LagrangeInterpolator& interpolator, const float* source, int sourceLength,
                                       float* destination, int destinationLength, double ratio) noexcept
{
    interpolator.reset();

    // With the count of available samples and no wrap, the interpolator feeds zeros past the end.
    interpolator.process (ratio, source, destination, destinationLength, sourceLength, 0);
}

void ConvolverEngine::setNonRealtime (bool isNonRealtime) noexcept
{
    nonRealtime.store (isNonRealtime, std::memory_order_relaxed);
}

void ConvolverEngine::processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (! ready.load (std::memory_order_acquire))
        return;

    float* const left = buffer.getWritePointer (0);
    float* const right = buffer.getWritePointer (1);
    float* const wetLeft = wetBuffer.getWritePointer (0);
    float* const wetRight = wetBuffer.getWritePointer (1);
    const bool convolve = leftConvolver->isInitialised() && rightConvolver->isInitialised();

    if (const bool offline = nonRealtime.load (std::memory_order_relaxed); offline != leftConvolver->isNonRealtime())
    {
        leftConvolver->setNonRealtime (offline);
        rightConvolver->setNonRealtime (offline);
    }

    // The wet buffer holds the prepared block size; a longer call runs in pieces.
    const int chunk = wetBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = std::min (chunk, numSamples - start);

        if (convolve)
        {
            leftConvolver->process (left + start, wetLeft, n);
            rightConvolver->process (right + start, wetRight, n);
        }
        else
        {
            std::copy (left + start, left + start + n, wetLeft);
            std::copy (right + start, right + start + n, wetRight);
        }

        for (int i = 0; i < n; ++i)
        {
            const float g = wetGain.next();
            left[start + i] = g * wetLeft[i];
            right[start + i] = g * wetRight[i];
        }
    }
}

void ConvolverEngine::setTailWaitLimit (double milliseconds) noexcept
{
    tailWaitLimitMs = milliseconds;

    if (isReady())
        for (auto* convolver : { leftConvolver.get(), rightConvolver.get() })
            convolver->setTailWaitLimit (milliseconds);
}

int ConvolverEngine::getTailWaitCount() const noexcept
{
    return waitsBefore.load() + (isReady() ? leftConvolver->getTailWaitCount() + rightConvolver->getTailWaitCount() : 0);
}

int ConvolverEngine::getDroppedTailCount() const noexcept
{
    return droppedBefore.load() + (isReady() ? leftConvolver->getDroppedTailCount() + rightConvolver->getDroppedTailCount() : 0);
}

int ConvolverEngine::getCallerRunJobCount() const noexcept
{
    return isReady() ? leftConvolver->getCallerRunJobCount() + rightConvolver->getCallerRunJobCount() : 0;
}

} // namespace mivex
