#include "engine/effects/EchoEffect.h"

#include "engine/ControlUnits.h"
#include "engine/effects/EffectMix.h"
#include "engine/units/ErrorFunction.h"

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    constexpr float timeGlideHz = 0.46f;
    constexpr float levelGlideHz = 0.58f;
    constexpr float wobbleRateHz = 3.0f;
    constexpr float levelWobbleDepth = 0.1f;
    constexpr double ditherAmplitude = 0.001;
}

EchoEffect::EchoEffect()
{
    memory.clear();
    juce::Random seeds;
    seeds.setSeedRandomly();
    ditherState = (std::uint32_t) seeds.nextInt();

    writeLowPass.mode = StateVariableFilterUnit::lowPass;
    writeLowPass.setCutoff (6600.0f);
    writeHighPass.mode = StateVariableFilterUnit::highPass;
    writeHighPass.setCutoff (200.0f);
    feedbackLowPass.mode = StateVariableFilterUnit::lowPass;
    feedbackLowPass.setCutoff (3200.0f);

    feedback.setCurrentAndTarget (0.0f);
}

void EchoEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    timeGlide.setCutoff (timeGlideHz, sampleRate);

    // The memory holds the longest delay at this rate; at an unchanged length it keeps its contents.
    if (const int wanted = memoryLengthFor (sampleRate); wanted != length)
    {
        memory.setSize (2, wanted);
        memory.clear();
        length = wanted;
        writeIndex = 0;
    }

    writeLowPass.prepare (sampleRate);
    writeHighPass.prepare (sampleRate);
    feedbackLowPass.prepare (sampleRate);

    feedback.setSampleRate (sampleRate);
    feedback.reset (0.01);
    lastFeedbackLeft = lastFeedbackRight = 0.0f;

    // The wobble depths are set at once: a glide from the LFOs' full default depth would throw
    // the first delay time (which the time glide takes directly) far off the set time.
    for (auto* lfo : { &timeWobble, &levelWobble })
    {
        lfo->prepare (sampleRate);
        lfo->setRate (wobbleRateHz);
    }
    timeWobble.depth.setCurrentAndTarget (timeWobbleSeconds);
    levelWobble.depth.setCurrentAndTarget (levelWobbleDepth);

    levelGlide.setCutoff (levelGlideHz, sampleRate);

    enable.setSampleRate (sampleRate);
    enable.reset (0.01);
}

void EchoEffect::reset() noexcept
{
    memory.clear();
    lastFeedbackLeft = lastFeedbackRight = 0.0f;
    firstSample = true;
}

//==============================================================================
float EchoEffect::delayTimeSeconds (float normalisedRate, bool synced) noexcept
{
    // The note the Echo Rate text shows is the note that plays.
    return synced ? (float) ControlUnits::echoNoteSeconds (ControlUnits::echoNoteIndex (normalisedRate))
                  : ControlUnits::echoFreeSeconds (normalisedRate);
}

void EchoEffect::setTiming (float normalisedRate, bool synced) noexcept
{
    sync = synced;
    delayTime = delayTimeSeconds (normalisedRate, synced);
}

void EchoEffect::setFeedback (float normalisedFeedback) noexcept
{
    feedback.setTarget (normalisedFeedback * normalisedFeedback * maximumFeedback);
}

void EchoEffect::setEnabled (bool enabled) noexcept
{
    enable.setTarget (enabled ? 1.0f : 0.0f);
}

//==============================================================================
int EchoEffect::memoryLengthFor (double rate) noexcept
{
    const double longest = ControlUnits::longestEchoSeconds + (double) timeWobbleSeconds;
    return juce::jmax (1, (int) std::ceil (longest * rate) + 2);
}

EchoEffect::ReadPoint EchoEffect::readPointFor (int writeIndex, double delaySamples, int memoryLength) noexcept
{
    // In double precision and wrapped both ways: in single precision a position just below
    // the memory's end rounds up to the end itself, one past the last sample.
    // The read point lies within one memory length behind the write point but for the longest
    // delays: there one addition does what the library's remainder does.
    const double length = (double) memoryLength;
    double position = (double) writeIndex - delaySamples;

    if (position < -length || position >= length)
        position = std::fmod (position, length);

    if (position < 0.0)
        position += memoryLength;
    if (position >= memoryLength)
        position = 0.0;

    ReadPoint point;
    point.index = std::min ((int) position, memoryLength - 1);
    point.next = point.index + 1 < memoryLength ? point.index + 1 : 0;
    point.fraction = position - (double) point.index;
    return point;
}

void EchoEffect::processSample (float& left, float& right) noexcept
{
    step (left, right, memory.getWritePointer (0), memory.getWritePointer (1));
}

inline void EchoEffect::step (float& left, float& right, float* const memoryLeft, float* const memoryRight) noexcept
{
    if (++writeIndex >= length)
        writeIndex = 0;

    const int w = writeIndex;

    const float fb = feedback.next();
    float writtenLeft = fb * lastFeedbackLeft + left;
    float writtenRight = fb * lastFeedbackRight + right;

    const float e = enable.next();
    writtenLeft *= e;
    writtenRight *= e;

    const float level = 1.0f - (float) levelGlide.process (levelWobble.nextRandomStep());

    // Soft saturation with a little dither: erf keeps the loop inside -1..1 before the filters.
    const auto saturate = [this, level] (float x)
    {
        // The cubic-table erf in single precision: within 4e-7 of the double-precision value,
        // far below the dither.
        const float dither = (nextDitherUniform() - 0.5f) * (float) ditherAmplitude;
        return ErrorFunction::approximateErf (level * x + dither);
    };
    writtenLeft = saturate (writtenLeft);
    writtenRight = saturate (writtenRight);

    // The filters' cutoffs are fixed: they only ramp before the first prepare.
    const bool filtersSettled = ! (writeHighPass.isSmoothing() || writeLowPass.isSmoothing() || feedbackLowPass.isSmoothing());
    using Filter = StateVariableFilterUnit;

    if (filtersSettled)
    {
        writtenLeft = writeHighPass.tickSettled<Filter::highPass> (writtenLeft, 0);
        writtenRight = writeHighPass.tickSettled<Filter::highPass> (writtenRight, 1);
        writtenLeft = writeLowPass.tickSettled<Filter::lowPass> (writtenLeft * inputGain, 0);
        writtenRight = writeLowPass.tickSettled<Filter::lowPass> (writtenRight * inputGain, 1);
    }
    else
    {
        writtenLeft = writeHighPass.processSample (writtenLeft, 0);
        writtenRight = writeHighPass.processSample (writtenRight, 1);
        writtenLeft = writeLowPass.processSample (writtenLeft * inputGain, 0);
        writtenRight = writeLowPass.processSample (writtenRight * inputGain, 1);
    }

    memoryLeft[w] = writtenLeft;
    memoryRight[w] = writtenRight;

    const float delaySamples = (timeWobble.nextRandomStepBipolar() + delayTime) * (float) sampleRate;
    double glided;

    if (firstSample)
    {
        timeGlide.reset (delaySamples);
        glided = delaySamples;
        firstSample = false;
    }
    else
    {
        glided = timeGlide.process (delaySamples);
    }

    const auto point = readPointFor (w, glided, length);
    readPosition = (double) point.index + point.fraction;

    const auto read = [&point] (const float* channel)
    {
        const double a = channel[point.index];
        const double b = channel[point.next];
        return (float) (a + (b - a) * point.fraction);
    };
    const float outLeft = read (memoryLeft);
    const float outRight = read (memoryRight);

    if (filtersSettled)
    {
        lastFeedbackLeft = feedbackLowPass.tickSettled<Filter::lowPass> (outLeft, 0);
        lastFeedbackRight = feedbackLowPass.tickSettled<Filter::lowPass> (outRight, 1);
    }
    else
    {
        lastFeedbackLeft = feedbackLowPass.processSample (outLeft, 0);
        lastFeedbackRight = feedbackLowPass.processSample (outRight, 1);
    }

    left = outLeft;
    right = outRight;
}

void EchoEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enableParameter) noexcept
{
    float* const memoryLeft = memory.getWritePointer (0);
    float* const memoryRight = memory.getWritePointer (1);
    processBlocksMixedWithEnable<CentreFullMixLaw> (left, right, numSamples, mix, enableParameter,
                                                    [=] (float* l, float* r, int n)
                                                    {
                                                        for (int i = 0; i < n; ++i)
                                                            step (l[i], r[i], memoryLeft, memoryRight);
                                                    });
}

} // namespace mivex
