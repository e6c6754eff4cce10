#include "engine/convolution/ConvolverEngine.h"

#include "engine/convolution/SpringImpulse.h"

#include <cmath>

namespace mivex
{
namespace
{
    int nextPowerOfTwo (int value) noexcept
    {
        int power = 1;

        while (power < value)
            power *= 2;

        return power;
    }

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
}

ConvolverEngine::ConvolverEngine()
    : leftConvolver (std::make_unique<Convolver>()),
      rightConvolver (std::make_unique<Convolver>())
{
    wetGain.setSampleRate (hostSampleRate);
    wetGain.reset (0.01);
    wetGain.setCurrentAndTarget (1.0f);

    formatManager.registerBasicFormats();
}

ConvolverEngine::~ConvolverEngine()
{
    reader.reset();
    formatManager.clearFormats();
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

void ConvolverEngine::loadBuiltInImpulse (double newHostSampleRate, double hostBlockSize, float gain)
{
    if (! waitWhileRebuilding())
        return;

    ready = false;
    rebuilding = true;

    const auto resource = builtInSpringImpulse();
    reader.reset (formatManager.createReaderFor (
        std::make_unique<juce::MemoryInputStream> (resource.data, resource.size, false)));

    if (reader != nullptr)
    {
        irLength = (int) reader->lengthInSamples;
        const int channels = (int) reader->numChannels;

        if (irBuffer.getNumChannels() != channels || irBuffer.getNumSamples() != irLength)
            irBuffer.setSize (channels, irLength);

        irBuffer.clear();
        reader->read (&irBuffer, 0, irLength, 0, true, true);
        ++loadCount;

        rebuilding = false;
        prepareImpulse (irBuffer, reader->sampleRate, newHostSampleRate, hostBlockSize, gain);
    }

    rebuilding = false;
}

void ConvolverEngine::prepareImpulse (const juce::AudioBuffer<float>& response, double responseSampleRate,
                                      double newHostSampleRate, double hostBlockSize, float gain)
{
    if (! waitWhileRebuilding())
        return;

    ready = false;
    rebuilding = true;

    wetGain.setSampleRate (newHostSampleRate);
    wetGain.reset (0.01);

    blockSize = (int) hostBlockSize;
    headBlockSize = nextPowerOfTwo (blockSize);
    tailBlockSize = std::max (minimumTailBlockSize, 2 * headBlockSize);

    if (blockSize > wetBuffer.getNumSamples())
    {
        wetBuffer.setSize (2, blockSize + 1);
        wetBuffer.clear();
    }

    hostSampleRate = newHostSampleRate;
    irNumChannels = response.getNumChannels();
    irLength = response.getNumSamples();
    irSampleRate = responseSampleRate;

    if (irCopy.getNumChannels() != irNumChannels || irCopy.getNumSamples() != irLength)
        irCopy.setSize (irNumChannels, irLength);

    irCopy.clear();

    if (irNumChannels > 0)
        irCopy.copyFrom (0, 0, response, 0, 0, irLength);

    if (irNumChannels > 1)
        irCopy.copyFrom (1, 0, response, 1, 0, irLength);

    if (gain > 0.0f)
    {
        irCopy.applyGain (gain);
        irGain = gain;
    }
    else
    {
        double factor = irNumChannels > 0 ? unitEnergyFactor (irCopy.getReadPointer (0), irLength) : 0.0;

        if (irNumChannels > 1)
            factor = std::min (factor, unitEnergyFactor (irCopy.getReadPointer (1), irLength));

        factor = factor < smallestImpulseGain ? smallestImpulseGain : std::min (factor, largestImpulseGain);
        irGain = factor;
        irCopy.applyGain ((float) factor);
    }

    resampleImpulseResponse (irCopy, irSampleRate, resampledIr, hostSampleRate);

    // The old convolvers (and their threads) go before the new ones start.
    leftConvolver.reset();
    rightConvolver.reset();
    leftConvolver = std::make_unique<Convolver>();
    rightConvolver = std::make_unique<Convolver>();

    const int length = resampledIr.getNumSamples();
    const bool leftDone = resampledIr.getNumChannels() > 0
        && leftConvolver->init (headBlockSize, tailBlockSize, resampledIr.getReadPointer (0), length);
    const bool rightDone = resampledIr.getNumChannels() > 0
        && rightConvolver->init (headBlockSize, tailBlockSize,
                                 resampledIr.getReadPointer (resampledIr.getNumChannels() > 1 ? 1 : 0), length);

    // Never wait longer than half a block for a tail: the block would be late.
    const double tailWaitLimitMs = 500.0 * (double) blockSize / hostSampleRate;
    leftConvolver->setTailWaitLimit (tailWaitLimitMs);
    rightConvolver->setTailWaitLimit (tailWaitLimitMs);

    if (leftDone && rightDone)
    {
        ready = true;
        rebuilding = false;
    }
}

void ConvolverEngine::resampleChannel (juce::LagrangeInterpolator& interpolator, const float* source, int sourceLength,
                                       float* destination, int destinationLength, double ratio) noexcept
{
    interpolator.reset();

    // With the count of available samples and no wrap, the interpolator feeds zeros past the end.
    interpolator.process (ratio, source, destination, destinationLength, sourceLength, 0);
}

void ConvolverEngine::resampleImpulseResponse (const juce::AudioBuffer<float>& source, double sourceRate,
                                               juce::AudioBuffer<float>& destination, double destinationRate)
{
    if (std::abs (sourceRate - destinationRate) < 1.0e-6)
    {
        destination.makeCopyOf (source);
        return;
    }

    const double ratio = sourceRate / destinationRate;
    const int length = (int) std::ceil ((double) source.getNumSamples() / ratio);

    if (destination.getNumChannels() != source.getNumChannels() || destination.getNumSamples() != length)
        destination.setSize (source.getNumChannels(), length);

    destination.clear();

    if (source.getNumChannels() > 0)
        resampleChannel (leftInterpolator, source.getReadPointer (0), source.getNumSamples(),
                         destination.getWritePointer (0), length, ratio);

    if (irNumChannels > 1)
        resampleChannel (rightInterpolator, source.getReadPointer (1), source.getNumSamples(),
                         destination.getWritePointer (1), length, ratio);

    // Keeps the reverb's loudness independent of the host rate.
    destination.applyGain ((float) ratio);
}

void ConvolverEngine::processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (! ready.load (std::memory_order_acquire))
        return;

    float* const left = buffer.getWritePointer (0);
    float* const right = buffer.getWritePointer (1);
    float* const wetLeft = wetBuffer.getWritePointer (0);
    float* const wetRight = wetBuffer.getWritePointer (1);
    const bool convolve = leftConvolver != nullptr && rightConvolver != nullptr
                       && leftConvolver->isInitialised() && rightConvolver->isInitialised();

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
    for (auto* convolver : { leftConvolver.get(), rightConvolver.get() })
        if (convolver != nullptr)
            convolver->setTailWaitLimit (milliseconds);
}

int ConvolverEngine::getTailWaitCount() const noexcept
{
    return (leftConvolver != nullptr ? leftConvolver->getTailWaitCount() : 0)
         + (rightConvolver != nullptr ? rightConvolver->getTailWaitCount() : 0);
}

int ConvolverEngine::getDroppedTailCount() const noexcept
{
    return (leftConvolver != nullptr ? leftConvolver->getDroppedTailCount() : 0)
         + (rightConvolver != nullptr ? rightConvolver->getDroppedTailCount() : 0);
}

} // namespace mivex
