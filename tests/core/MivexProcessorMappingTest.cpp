/*
 * Checks how normalised parameter values become engine settings in the sequencer voice, its
 * oscillators, filters and envelope, and in the octave filter. Most tests go through the fixture:
 * set() stores a value in a parameter, and apply() runs the processor's mapping by hand, so no
 * audio block moves the voice in between. The MIDI tests call applyMidiNote() first, which writes
 * both the voice and the matching parameter, and then often apply() to show that the parameter
 * leads back to the same setting. One test takes the ordinary way through a rendered block
 * instead.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivex
{
namespace
{
    using test::ProcessorHarness;

    constexpr double rate = 48000.0;

    /** A prepared processor whose parameters the test sets and then maps by hand. */
    struct Mapping : ::testing::Test
    {
        // Must stay the first member: the two references below point into its processor and are
        // initialised in order of declaration.
        ProcessorHarness harness { rate };
        MivexProcessor& p = *harness.processor;
        SequencerVoice& voice = p.voice;

        // Nothing reaches the engine until apply(). A failed assertion here leaves this helper
        // before the null pointer is used, but the calling test runs on.
        void set (const juce::String& id, float normalised)
        {
            auto* parameter = harness.parameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValue (normalised);
        }

        void apply() { p.applyParameters(); }

        // Normalised value of a zero-based entry in a choice of count entries, which must be at
        // least 2: entry 7 of 16 is 7 / 15.
        float choiceValue (int index, int count) const { return (float) index / (float) (count - 1); }
    };
}

TEST_F (Mapping, FreeRunningRatesFromOneToFiveThousandStepsPerSecond)
{
    struct Row { float value; double stepsPerSecond; };
    // The curve is 5000 to the power of (value to the power of k), with k chosen so that the
    // middle gives 20; at 0 the exponent is 0 and the rate 1.
    const Row rows[] { { 0.0f, 1.0 }, { 0.5f, 20.0 }, { 1.0f, 5000.0 } };

    for (const auto& row : rows)
    {
        set ("SequencerRate", row.value);
        apply();
        EXPECT_NEAR (voice.samplesPerStep, rate / row.stepsPerSecond, rate / row.stepsPerSecond * 1e-5) << row.value;
        EXPECT_FALSE (voice.hostLocked);
    }

    // Host-locked step lengths come from the host's tempo instead.
    voice.samplesPerStep = 1234.0;
    // The rate parameter still stands at 1, which would give 9.6 samples per step, so an untouched
    // 1234 shows that the mapping left the length alone.
    set ("SequencerSync", 1.0f);
    apply();
    EXPECT_TRUE (voice.hostLocked);
    EXPECT_EQ (voice.samplesPerStep, 1234.0);
}

TEST_F (Mapping, LengthShrinkFromTwelveToEightGoesDownFromStepSeven)
{
    set ("SequencerLength", 1.0f);
    apply();
    ASSERT_EQ (voice.getStepCount(), 16);

    // With one sample per step, each rendered sample moves the voice on by one step, so twelve
    // calls take it from step 0 to 12.
    voice.samplesPerStep = 1.0;
    voice.enabled = true;
    for (int i = 0; i < 12; ++i)
        voice.renderSample();
    ASSERT_EQ (voice.getStep(), 12);

    // Entry 7 means eight steps, numbered 0 to 7. Step 12 no longer exists, so the voice is put on
    // the last one and turned round, which makes 6 the next.
    set ("SequencerLength", choiceValue (7, 16));
    apply();
    EXPECT_EQ (voice.getStepCount(), 8);
    EXPECT_EQ (voice.getStep(), 7);
    EXPECT_EQ (voice.direction, -1);
    EXPECT_EQ (voice.getNextStep(), 6);

    // The lowest setting is one step, not none.
    set ("SequencerLength", 0.0f);
    apply();
    EXPECT_EQ (voice.getStepCount(), 1);
}

TEST_F (Mapping, PatternAndSwitchesReachTheVoice)
{
    set ("Pattern", choiceValue (5, 8));          // pattern 6: pulse on every step, noise on 5 and 13
    set ("SequencerPendulum", 1.0f);
    set ("PulseRandomCycle", 1.0f);
    set ("NoiseEnvelopeLegato", 0.0f);
    set ("SequencerEnable", 1.0f);
    apply();

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_TRUE (voice.pulseStepOn (s));
        // Steps count from 0 here, so the pattern's steps 5 and 13 are 4 and 12.
        EXPECT_EQ (voice.noiseStepOn (s), s == 4 || s == 12) << s;
    }

    EXPECT_TRUE (voice.pendulum);
    EXPECT_TRUE (voice.pulseRandomCycle);
    // Left unset above: the pulse's switch must not turn on the noise's.
    EXPECT_FALSE (voice.noiseRandomCycle);
    EXPECT_FALSE (voice.legato);
    // The envelope holds its own legato flag, which has to follow the voice's.
    EXPECT_FALSE (voice.soundEnvelope.legato);
    EXPECT_TRUE (voice.enabled);
}

TEST_F (Mapping, VolumesAreSquared)
{
    set ("PulseVolume", 0.3f);
    set ("NoiseVolume", 0.8f);
    apply();
    // The smoother's target is compared, as no sample has been rendered for the value to move
    // there: 0.3 x 0.3 = 0.09.
    EXPECT_FLOAT_EQ (voice.pulseVolume.target, 0.09f);
    EXPECT_FLOAT_EQ (voice.noiseVolume.target, 0.64f);
}

TEST_F (Mapping, PitchCrossfadeAndStart)
{
    set ("PulsePitch", 0.75f);
    set ("PulseXFade", 0.4f);
    set ("PulseStart", 0.5f);
    apply();

    // The range is 72 semitones around the middle: (0.75 - 0.5) x 72 = 18, a ratio of 2 to the
    // power of 18 / 12.
    EXPECT_FLOAT_EQ (voice.pulse.getPitch(), 18.0f);
    EXPECT_NEAR (voice.pulse.getPitchRatio(), std::pow (2.0, 1.5), 1e-9);
    EXPECT_FLOAT_EQ (voice.crossfadeSetting, 0.4f);
    EXPECT_FLOAT_EQ (voice.pulse.getCrossfadePosition(), 0.4f);

    // No bank: every blend is silent, so the start lies halfway into the first 82 samples.
    EXPECT_EQ (voice.pulse.getEffectiveLength(), 82.0);
    EXPECT_EQ (voice.pulse.getStartPosition(), 41.0);

    // With random step on, the setting is stored but the drawn position stays.
    set ("PulseRandomStep", 1.0f);
    apply();
    // Plays the part of a random draw. It has to follow the apply() that turns random step on,
    // since before that the mapping would set the position from the parameter.
    voice.pulse.setCrossfadePosition (0.9f);
    set ("PulseXFade", 0.1f);
    apply();
    EXPECT_FLOAT_EQ (voice.crossfadeSetting, 0.1f);
    EXPECT_FLOAT_EQ (voice.pulse.getCrossfadePosition(), 0.9f);
}

TEST_F (Mapping, NewSlotsGetANewStartAtTheNextUpdate)
{
    auto slots = std::make_unique<PulseSampleSlots>();
    for (int i = 0; i < 1000; ++i)
        slots->samples[0].data()[i] = 0.5f;

    set ("PulseStart", 0.5f);
    apply();
    ASSERT_EQ (voice.pulse.getStartPosition(), 41.0);

    // No parameter changes from here on, so the new start at 515, half of 1030, can come from the
    // change of slots alone.
    voice.setSampleSlots (slots.get());
    apply();
    EXPECT_EQ (voice.pulse.getEffectiveLength(), 1030.0);
    EXPECT_EQ (voice.pulse.getStartPosition(), 515.0);

    // The voice was given a raw pointer and outlives the local slots, so they must be detached
    // before they are freed.
    voice.setSampleSlots (nullptr);
    apply();
}

TEST_F (Mapping, APulseThatRanToTheEndReturnsToItsStart)
{
    auto slots = std::make_unique<PulseSampleSlots>();
    for (auto& s : slots->samples[0])
        s = 0.5f;
    voice.setSampleSlots (slots.get());
    // Three octaves up reads eight samples per output sample, which keeps the loop below short.
    set ("PulsePitch", 1.0f);
    apply();

    voice.pulse.start();
    for (int played = 0; voice.pulse.isPlaying(); ++played)
    {
        // Ends the test instead of looping for good if the pulse never stops.
        ASSERT_LT (played, 2 * PulseSampleSlots::slotLength) << "the pulse played on past its slot";
        voice.pulse.next();
    }
    ASSERT_GE (voice.pulse.getReadPosition(), 48000.0);

    // No new note is started: the mapping by itself moves the finished pulse's read position back.
    apply();
    EXPECT_EQ (voice.pulse.getReadPosition(), voice.pulse.getStartPosition());
    voice.setSampleSlots (nullptr);
}

TEST_F (Mapping, NoiseClockReachesTheOscillatorOnlyWithoutRandomStep)
{
    set ("NoiseClock", 0.5f);
    apply();
    const float hz = p.params.noiseClock->get();
    EXPECT_EQ (voice.getNoiseClock(), hz);

    // The new clock value arrives together with random step, and the oscillator must still keep
    // the old one.
    set ("NoiseRandomStep", 1.0f);
    set ("NoiseClock", 0.9f);
    apply();
    EXPECT_TRUE (voice.noiseRandomStep);
    EXPECT_EQ (voice.getNoiseClock(), hz);
}

TEST_F (Mapping, EnvelopeTimesAndShapeReachTheSoundEnvelopeAndThePreview)
{
    set ("NoiseAttack", 0.1f);                    // 50 ms
    set ("NoiseDecay", 0.2f);                     // 100 ms
    set ("NoiseEnvelopeShape", 0.75f);
    apply();

    // The editor's preview takes the same settings from the parameters, without a block.
    NoiseEnvelope preview;
    // Fills an envelope that the voice does not own, so the preview can be set up without touching
    // the sound.
    p.setEnvelopeFromParameters (preview);

    for (const auto* e : { &voice.soundEnvelope, &preview })
    {
        EXPECT_FLOAT_EQ (e->attackTime, 50.0f);
        EXPECT_FLOAT_EQ (e->decayTime, 100.0f);
        EXPECT_FLOAT_EQ (e->curve, 4.5f);
    }

    // The sound envelope runs at the processor's rate, the preview at 44.1 kHz.
    EXPECT_EQ (voice.soundEnvelope.attackLength, 2400);
    EXPECT_EQ (voice.soundEnvelope.decayLength, 4800);
    EXPECT_EQ (preview.attackLength, 2205);
    EXPECT_EQ (preview.decayLength, 4410);
    EXPECT_FALSE (preview.legato);
}

TEST_F (Mapping, NoiseToneMovesOneFilterAtATime)
{
    // Below the middle the low-pass moves instead, at 4000 + 24000 x t Hz, so 0.25 gives 10000.
    // The filter that is not moving must return to its resting cutoff, 99 or 16000 Hz, which the
    // jump from 0 to 1 tests.
    struct Row { float tone; float highPass; float lowPass; };
    // 99 + 7802 x (t - 0.5) Hz above the middle: 4000 Hz at the top.
    const Row rows[] { { 0.5f, 99.0f, 16000.0f }, { 0.0f, 99.0f, 4000.0f }, { 1.0f, 4000.0f, 16000.0f },
                       { 0.75f, 2049.5f, 16000.0f }, { 0.25f, 99.0f, 10000.0f } };

    for (const auto& row : rows)
    {
        set ("NoiseTone", row.tone);
        apply();
        EXPECT_FLOAT_EQ (voice.noiseHighPass.getCutoffTarget(), row.highPass) << row.tone;
        EXPECT_FLOAT_EQ (voice.noiseLowPass.getCutoffTarget(), row.lowPass) << row.tone;
    }
}

TEST_F (Mapping, ParameterChangesReachTheEngineInTheNextBlock)
{
    harness.setParameter ("SequencerRate", 1.0f);
    harness.setParameter ("SequencerEnable", 1.0f);
    harness.renderBlock (32);

    // 48000 / 5000 = 9.6 samples per step.
    EXPECT_NEAR (voice.samplesPerStep, 9.6, 1e-4);
    EXPECT_TRUE (voice.enabled);
}

TEST_F (Mapping, MidiNoteDrivesTheRate)
{
    p.midiToRate = true;
    // Sync is turned on so that the note has something to switch off: while host-locked, the
    // mapping would ignore the rate parameter.
    set ("SequencerSync", 1.0f);
    apply();

    p.lastMidiNote = 69.0;
    p.applyMidiNote();
    // Note 69 is 440 Hz, taken as steps per second: about 109.1 samples per step.
    EXPECT_NEAR (voice.samplesPerStep, rate / 440.0, 1e-9);
    EXPECT_FALSE (p.params.sequencerSync->get());

    // The update that follows in the same block lands on the same rate through the parameter.
    apply();
    EXPECT_NEAR (voice.samplesPerStep, rate / 440.0, rate / 440.0 * 1e-4);
    // The exponent of the rate curve, about 1.51, solved from the middle giving 20 steps per
    // second; the next check uses it to turn the parameter back into a rate.
    const double k = std::log (std::log (20.0) / std::log (5000.0)) / std::log (0.5);
    EXPECT_NEAR (std::exp (std::pow (p.params.sequencerRate->getValue(), k) * std::log (5000.0)), 440.0, 0.05);

    // Above 5000 Hz the parameter ends at its limit.
    p.lastMidiNote = 127.0;
    p.applyMidiNote();
    apply();
    EXPECT_EQ (p.params.sequencerRate->getValue(), 1.0f);
    EXPECT_NEAR (voice.samplesPerStep, rate / 5000.0, 1e-4);
}

TEST_F (Mapping, MidiNoteDrivesThePulsePitchWithinThreeOctaves)
{
    // Turned off so that the note drives the pitch and not the rate.
    p.midiToRate = false;
    p.midiToPulsePitch = true;

    // Semitones are note - 60, held within 36 either way, and the parameter is (semitones + 36) /
    // 72: note 72 gives 48 / 72, note 10 gives -50 and so ends at -36.
    struct Row { double note; float semitones; float parameter; };
    const Row rows[] { { 60.0, 0.0f, 0.5f }, { 96.0, 36.0f, 1.0f }, { 10.0, -36.0f, 0.0f },
                       { 120.0, 36.0f, 1.0f }, { 72.0, 12.0f, 48.0f / 72.0f } };

    for (const auto& row : rows)
    {
        // Cleared first, so that finding it set afterwards proves the note asked for a new start
        // position.
        voice.pulse.startNeedsUpdate = false;
        p.lastMidiNote = row.note;
        p.applyMidiNote();
        EXPECT_EQ (voice.pulse.getPitch(), row.semitones) << row.note;
        EXPECT_NEAR (voice.pulse.getPitchRatio(), std::pow (2.0, row.semitones / 12.0), 1e-12);
        EXPECT_TRUE (voice.pulse.startNeedsUpdate);
        EXPECT_FLOAT_EQ (p.params.pulsePitch->getValue(), row.parameter) << row.note;

        apply();
        // This pitch has come back through the normalised float parameter, so it is compared with
        // a tolerance, while the one set by the note directly is exact.
        EXPECT_NEAR (voice.pulse.getPitch(), row.semitones, 1e-5) << row.note;
    }
}

TEST_F (Mapping, MidiNoteDrivesTheNoiseClock)
{
    p.midiToRate = false;
    p.midiToNoiseClock = true;

    p.lastMidiNote = 69.0;
    p.applyMidiNote();
    EXPECT_FLOAT_EQ (voice.getNoiseClock(), 440.0f);
    // The clock's parameter is logarithmic from 1 to 20000 Hz: 440 Hz lies at about 0.615.
    EXPECT_NEAR (p.params.noiseClock->getValue(), std::log (440.0) / std::log (20000.0), 1e-6);

    // With random step on, the parameter follows but the oscillator keeps its drawn clock.
    set ("NoiseRandomStep", 1.0f);
    // The voice learns of random step here, so this has to run before the next note, an octave
    // higher at 880 Hz.
    apply();
    p.lastMidiNote = 81.0;
    p.applyMidiNote();
    EXPECT_FLOAT_EQ (voice.getNoiseClock(), 440.0f);
    EXPECT_NEAR (p.params.noiseClock->getValue(), std::log (880.0) / std::log (20000.0), 1e-6);
}

TEST_F (Mapping, OctaveFrequencyChoosesTheBand)
{
    // Goes through each band, so an index that rounds to a neighbour would show up.
    for (int band = 0; band < OctaveEffect::numBands; ++band)
    {
        set ("OctaveFrequency", choiceValue (band, OctaveEffect::numBands));
        apply();
        EXPECT_EQ (p.octave.getBand(), band);
    }
}

} // namespace mivex
