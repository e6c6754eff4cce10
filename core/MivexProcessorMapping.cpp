/*
 * Carries parameter values into the voice and the effects, converting 0 to 1 settings into sample
 * counts, semitones, gains and cutoffs on the way. applyParameters() does this in one pass from
 * the block processing; the pulse start comes after bank, crossfade and pitch because each of them
 * can invalidate it through startNeedsUpdate. applyMidiNote() acts on the voice at once and also
 * writes the matching parameters, so that a later pass does not bring back the old settings. The
 * readout goes the other way: atomics filled after rendering let shownPulseCrossfade() report
 * positions that the voice drew itself.
 */
#include "core/MivexProcessor.h"

#include "core/vantle/LogMapping.h"
#include "engine/ControlUnits.h"

namespace mivex
{
namespace
{
    namespace Units = ControlUnits;

    constexpr float slowestRate = Units::slowestStepRate, fastestRate = Units::fastestStepRate, centreRate = Units::centreStepRate;
    constexpr float pitchRange = Units::pitchRangeSemitones;
    constexpr float lowestClock = Units::lowestNoiseClock, highestClock = Units::highestNoiseClock;

    float squared (float x) noexcept { return x * x; }
}

void MivexProcessor::applyParameters()
{
    updatePulseBank();

    auto& pulse = voice.pulse;

    // Timing: host-locked step lengths come from the block processing.
    if (! params.sequencerSync->get())
    {
        const float hz = vantle::denormaliseLogWithCentre (params.sequencerRate->getValue(), slowestRate, fastestRate, centreRate);
        // At 48000 Hz a rate of 8 Hz gives 6000 samples per step; the floor of 1 Hz keeps the
        // divisor away from zero.
        voice.samplesPerStep = sampleRate / juce::jmax (1.0f, hz);
    }

    voice.hostLocked = params.sequencerSync->get();

    // The choice index counts from 0, so index 15 means 16 steps.
    voice.setStepCount (params.sequencerLength->getIndex() + 1);

    if (pulse.getReadPosition() >= (double) PulsePlayer::slotLength)
        pulse.rewind();

    copyPatternToVoice (juce::jlimit (0, SequencerPatternTable::numPatterns - 1, params.pattern->getIndex()));

    voice.pendulum = params.sequencerPendulum->get();
    voice.pulseRandomCycle = params.pulseRandomCycle->get();
    voice.noiseRandomCycle = params.noiseRandomCycle->get();

    // Squaring spreads out the quiet end of the knob: a setting of 0.5 becomes a gain of 0.25.
    voice.pulseVolume.setTarget (squared (params.pulseVolume->getValue()));
    voice.noiseVolume.setTarget (squared (params.noiseVolume->getValue()));

    // Crossfade: with random step on, the position is drawn at every pulse step instead.
    voice.pulseRandomStep = params.pulseRandomStep->get();

    const float crossfade = params.pulseXFade->getValue();
    if (crossfade != voice.crossfadeSetting)
    {
        voice.crossfadeSetting = crossfade;
        pulse.startNeedsUpdate = true;
    }

    if (! voice.pulseRandomStep)
        pulse.setCrossfadePosition (voice.crossfadeSetting);

    const float semitones = Units::pulsePitchSemitones (params.pulsePitch->getValue());
    if (semitones != pulse.getPitch())
    {
        pulse.setPitch (semitones);
        pulse.startNeedsUpdate = true;
    }

    const double start = params.pulseStart->getValue();
    if (pulse.startNeedsUpdate || start != pulse.getStartSetting())
        pulse.updateStart (start);

    // Noise.
    voice.noiseRandomStep = params.noiseRandomStep->get();
    // With random step on, the clock in use is left alone, so that an unrelated parameter change
    // does not overwrite it.
    if (! voice.noiseRandomStep)
        voice.setNoiseClock (params.noiseClock->get());

    setEnvelopeFromParameters (voice.soundEnvelope);

    voice.setLegato (params.noiseEnvelopeLegato->get());
    voice.setNoiseTone (params.noiseTone->getValue());

    voice.enabled = params.sequencerEnable->get();

    octave.setBand (params.octaveFrequency->getIndex());

    echo.setTiming (params.echoRate->getValue(), params.echoSync->get());
    echo.setInputGain (1.0f);
    echo.setFeedback (params.echoFeedback->getValue());
    echo.setEnabled (params.echoEnable->get());

    // Spring: the pre-delay in its milliseconds; the tone knob runs from a 1 kHz low-pass through the
    // neutral middle (20 kHz low-pass, 20 Hz high-pass) to a 1 kHz high-pass.
    spring.setPreDelaySamples (params.springPreDelay->getValue() * (Units::maxPreDelayMs / 1000.0f) * (float) spring.getSampleRate());
    const float tone = params.springTone->getValue();
    // A tone of 0.25 gives a 10500 Hz low-pass with the high-pass resting at 20 Hz; 0.75 gives a
    // 510 Hz high-pass with the low-pass resting at 20 kHz.
    spring.setToneCutoffs (tone < 0.5f ? 20000.0f + 38000.0f * (tone - 0.5f) : 20000.0f,
                           tone > 0.5f ? 20.0f + 1960.0f * (tone - 0.5f) : 20.0f);

    phaser.setFeedback (params.phaserFeedback->getValue());
    phaser.setLfoRate (params.phaserRate->get());

    setBypassed (! params.bypass->get());
}

void MivexProcessor::setEnvelopeFromParameters (NoiseEnvelope& envelope) const noexcept
{
    envelope.setTimes (params.noiseAttack->getValue() * Units::maxEnvelopeMs, params.noiseDecay->getValue() * Units::maxEnvelopeMs);
    envelope.setShape (params.noiseEnvelopeShape->getValue());
}

void MivexProcessor::publishEditorReadout() noexcept
{
    editorReadout.pulseCrossfade.store (voice.pulse.getCrossfadePosition(), std::memory_order_relaxed);
    editorReadout.noiseClock.store (voice.getNoiseClock(), std::memory_order_relaxed);
}

// Without random step the knob's own value is returned, which is current even before the next
// block is rendered. While either parameter pointer is null, the last published position stands
// in.
float MivexProcessor::shownPulseCrossfade() const noexcept
{
    if (params.pulseRandomStep == nullptr || params.pulseXFade == nullptr)
        return editorReadout.pulseCrossfade.load (std::memory_order_relaxed);

    return params.pulseRandomStep->get() ? editorReadout.pulseCrossfade.load (std::memory_order_relaxed)
                                         : params.pulseXFade->getValue();
}

void MivexProcessor::applyMidiNote()
{
    const double note = lastMidiNote;
    // Equal temperament around note 69 at 440 Hz: note 57, an octave lower, gives 220 Hz.
    const double hz = 440.0 * std::pow (2.0, (note - 69.0) / 12.0);

    if (midiToRate)
    {
        voice.samplesPerStep = sampleRate / hz;
        params.sequencerRate->setValue (juce::jlimit (0.0f, 1.0f, vantle::normaliseLogWithCentre ((float) hz, slowestRate, fastestRate, centreRate)));
        // Sync has to go off, or the block processing would replace this step length with one
        // taken from the host's tempo.
        params.sequencerSync->setValue (0.0f);
    }

    if (midiToPulsePitch)
    {
        // Note 60 plays the sample at its own pitch.
        const auto semitones = (float) juce::jlimit (-(double) pitchRange, (double) pitchRange, note - 60.0);
        voice.pulse.setPitch (semitones);
        // Set here because applyParameters() may find the pitch already equal to the parameter and
        // then would not ask for a new start itself.
        voice.pulse.startNeedsUpdate = true;
        params.pulsePitch->setValue (Units::pulsePitchValue (semitones));
    }

    if (midiToNoiseClock)
    {
        const float clock = juce::jlimit (lowestClock, highestClock, (float) hz);

        // The parameter below takes the note's clock even with random step on; only the running
        // clock is spared.
        if (! voice.noiseRandomStep)
            voice.setNoiseClock (clock);

        params.noiseClock->setValue (vantle::normaliseLog (clock, lowestClock, highestClock));
    }
}

} // namespace mivex
