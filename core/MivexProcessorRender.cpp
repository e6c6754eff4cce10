#include "core/MivexProcessor.h"

#include "engine/effects/OutputStage.h"

namespace mivex
{
namespace
{
    bool isFinite (const float* samples, int numSamples) noexcept
    {
        // x * 0 is 0 for every finite x and NaN for infinities and NaN; the sum vectorises.
        float probe = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            probe += samples[i] * 0.0f;
        return probe == 0.0f;
    }
}

void MivexProcessor::clearUnitMemories() noexcept
{
    reset();
    modulatedDelay.reset();
    voice.pulseHighPass.reset();
    voice.noiseHighPass.reset();
    voice.noiseLowPass.reset();
}

void MivexProcessor::runEffect (EffectSlot effect, float* left, float* right, int numSamples) noexcept
{
    switch (effect)
    {
        case EffectSlot::echo:         echo.process (left, right, numSamples, params.echoMix->valueSmoother.smoother, params.echoEnable->valueSmoother.smoother); break;
        case EffectSlot::octaveFilter: octave.process (left, right, numSamples, params.octaveMix->valueSmoother.smoother, params.octaveEnable->valueSmoother.smoother); break;
        case EffectSlot::phaser:       phaser.process (left, right, numSamples, params.phaserMix->valueSmoother.smoother, params.phaserEnable->valueSmoother.smoother); break;
        case EffectSlot::spring:       spring.process (left, right, numSamples, params.springMix->valueSmoother.smoother, params.springEnable->valueSmoother.smoother); break;
    }
}

float MivexProcessor::effectsDryPathGain() const noexcept
{
    return echo.dryPathGain (params.echoEnable->valueSmoother.smoother)
         * OctaveEffect::dryPathGain (params.octaveMix->valueSmoother.smoother, params.octaveEnable->valueSmoother.smoother)
         * phaser.dryPathGain (params.phaserEnable->valueSmoother.smoother)
         * spring.dryPathGain (params.springMix->valueSmoother.smoother, params.springEnable->valueSmoother.smoother);
}

void MivexProcessor::renderBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Flush-to-zero and denormals-are-zero for the block; the caller's mode comes back exactly.
    const juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumChannels() < 2)
        return;

    numSamples = juce::jlimit (0, buffer.getNumSamples(), numSamples);

    buffer.setNotClear();
    params.takeSmootherTargets();

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    // The host again, as the block processing read it: the tempo and the transport.
    const auto host = readHostPosition();
    const double bpm = host.bpm;
    const bool playing = host.playing;

    // With Trigger SYNC and the host stopped the voice is neither advanced nor heard.
    const bool standStill = params.sequencerTrigger->get() && ! playing;
    const bool followHost = params.sequencerSync->get() && voice.hostLocked && bpm > 0.0 && sampleRate > 0.0;
    const double quartersPerSample = bpm / 60.0 / sampleRate;

    if (! standStill)
    {
        auto& volume = params.sequencerVolume->valueSmoother.smoother;

        // A position set from outside the count (the host, a new tempo) starts a new count there.
        const double counted = hostAnchorPosition + (double) hostSamplesSinceAnchor * hostAnchorQuartersPerSample;

        if (followHost && (voice.hostPosition != counted || quartersPerSample != hostAnchorQuartersPerSample))
        {
            hostAnchorPosition = voice.hostPosition;
            hostAnchorQuartersPerSample = quartersPerSample;
            hostSamplesSinceAnchor = 0;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            if (followHost)
            {
                voice.hostPosition = hostAnchorPosition + (double) ++hostSamplesSinceAnchor * quartersPerSample;
                voice.syncToHostPosition (voice.hostPosition);
            }

            const float v = volume.next();
            const float s = voice.renderSample() * v * v;
            left[i] += s;
            right[i] += s;
        }
    }

    // Character chain, always on.
    randomGain.process (left, right, numSamples);
    modulatedDelay.process (left, right, numSamples);   // sample by sample, in order

    dcBlocker.process (left, right, numSamples);

    // The routing window's order is taken once per block; a word that is not an order of the four
    // effects (never written by the window) leaves the previous one in place. A new order takes
    // over through a short fade.
    unpackEffectOrder (requestedEffectOrder.load (std::memory_order_acquire), activeEffectOrder);
    effectOrderFade.process (activeEffectOrder, left, right, numSamples,
                             [this] (EffectSlot effect, float* l, float* r, int n) { runEffect (effect, l, r, n); },
                             [this] { return effectsDryPathGain(); });

    // Values from outside are sanitised where they enter, but a unit that ever holds a value that
    // is no number would keep it in its memory for good: such a block is silenced and every unit
    // starts again from silence.
    if (! isFinite (left, numSamples) || ! isFinite (right, numSamples))
    {
        clearUnitMemories();
        juce::FloatVectorOperations::clear (left, numSamples);
        juce::FloatVectorOperations::clear (right, numSamples);
    }

    if (outputSaturation.load (std::memory_order_relaxed))
    {
        saturateBlock (left, numSamples);
        saturateBlock (right, numSamples);
    }
    else
    {
        clipBlock (left, numSamples);
        clipBlock (right, numSamples);
    }
}

} // namespace mivex
