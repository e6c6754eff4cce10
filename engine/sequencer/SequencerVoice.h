#pragma once

#include "engine/units/LinearSmoother.h"
#include "engine/units/MultiShapeLfo.h"
#include "engine/sequencer/NoiseEnvelope.h"
#include "engine/sequencer/PulsePlayer.h"
#include "engine/units/StateVariableFilterUnit.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

namespace mivex
{

/** The instrument's sound source: a 16-step sequencer with two lanes, producing one mono sample per
    call. The pulse lane starts the pulse player, the noise lane opens, holds and releases the noise
    envelope. Steps come from counting samples (free running) or from the host position in quarter
    notes (host locked).

    Everything runs on the audio thread, except prepare when the pulse fade-out setting changes (the
    processor suspends audio around it) and the editor's lane edits and step lights (atomics).
*/
class SequencerVoice
{
public:
    static constexpr int maxSteps = 16;
    static constexpr int64_t noHostStep = std::numeric_limits<int64_t>::min();

    SequencerVoice();
    ~SequencerVoice() = default;

    SequencerVoice (const SequencerVoice&) = delete;
    SequencerVoice& operator= (const SequencerVoice&) = delete;

    void prepare (double newSampleRate) noexcept;

    /** Back to step 0 with the pulse stopped and the noise released; rates, lengths and lanes stay.
        Step 0 takes effect (sounds) on the next sample the voice renders. */
    void restart() noexcept;

    /** The step length in whole notes for a normalised Sequencer Rate; also stored as the step length. */
    double sequencerRateToStepLength (float value) noexcept;

    /** Host-locked stepping from a position in quarter notes. */
    void syncToHostPosition (double ppq) noexcept;

    float renderSample() noexcept;

    /** The one place where a step takes effect. */
    void onStepChange (int newStep, int newNextStep, bool reversed, bool wrapped) noexcept;

    float readPulseSample (float crossfadePosition, int index) const noexcept { return pulse.readBlended (crossfadePosition, index); }

    //==============================================================================
    /** Hands the voice a complete bank (null: silence) and asks for a new start position.
        The slots must stay alive and unchanged while the voice holds them. */
    void setSampleSlots (const PulseSampleSlots* slots) noexcept { pulse.setSlots (slots); }

    /** The pulse fade-out setting: 6 ms fade-out and 3 ms end fade, or none; prepare follows. */
    void setPulseFadeout (bool on) noexcept;

    /** Sequencer Length: a current step beyond the new end moves to the new last step going down. */
    void setStepCount (int count) noexcept;
    int getStepCount() const noexcept { return stepCount; }

    /** Lanes: written by the mapping and the randomisers (audio thread) and by the editor. */
    void setPulseStep (int index, bool on) noexcept { pulseLane[index].store (on ? 1 : 0, std::memory_order_relaxed); }
    void setNoiseStep (int index, bool on) noexcept { noiseLane[index].store (on ? 1 : 0, std::memory_order_relaxed); }
    bool pulseStepOn (int index) const noexcept { return pulseLane[index].load (std::memory_order_relaxed) != 0; }
    bool noiseStepOn (int index) const noexcept { return noiseLane[index].load (std::memory_order_relaxed) != 0; }

    /** The running step, for the editor's step lights. */
    int getStep() const noexcept { return step.load (std::memory_order_relaxed); }
    int getPreviousStep() const noexcept { return previousStep; }
    int getNextStep() const noexcept { return nextStep; }

    double getSampleCounter() const noexcept { return sampleCounter; }
    double getHostStepPhase() const noexcept { return hostStepPhase; }
    double getStepLength() const noexcept { return stepLength; }
    int64_t getLastHostStepIndex() const noexcept { return lastHostStepIndex; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Noise Clock in Hz: reaches the oscillator only while noise random step is off. */
    void setNoiseClock (float hz) noexcept;
    float getNoiseClock() const noexcept { return noiseClock; }

    void setLegato (bool on) noexcept { legato = on; soundEnvelope.legato = on; }

    /** Noise Tone (0..1): a high-pass above the middle, a low-pass below it. */
    void setNoiseTone (float tone) noexcept;

    /** No audio running: the volumes and the noise filters jump to their targets, so the first
        sound after a preparation plays at the level and tone the parameters ask for. */
    void settleSmoothers() noexcept
    {
        pulseVolume.setCurrentAndTarget (pulseVolume.target);
        noiseVolume.setCurrentAndTarget (noiseVolume.target);
        noiseHighPass.setCutoffNow (noiseHighPass.getCutoffTarget());
        noiseLowPass.setCutoffNow (noiseLowPass.getCutoffTarget());
    }

    //==============================================================================
    // Settings of the parameter mapping and the block processing (audio thread).
    double hostPosition = 0.0;             // quarter notes, last given to syncToHostPosition
    bool enabled = false;                  // off: silent, and time stands still
    bool pendulum = false;
    int direction = +1;                    // free-running pendulum direction
    bool pulseRandomCycle = false;
    bool noiseRandomCycle = false;
    bool hostLocked = false;               // stepping only from syncToHostPosition
    double samplesPerStep = 1000.0;

    float crossfadeSetting = 0.0f;         // Pulse XFade
    bool pulseRandomStep = false;          // a new crossfade position on every pulse step
    bool noiseRandomStep = false;          // a new noise clock on every noise step
    bool legato = true;

    /** Called at a cycle end when the matching random cycle switch is on (audio thread). */
    std::function<void()> randomisePulseLane, randomiseNoiseLane;

    PulsePlayer pulse;
    LinearSmoother pulseVolume;            // target: Pulse Volume squared

    MultiShapeLfo noiseOscillator;
    NoiseEnvelope soundEnvelope;
    LinearSmoother noiseVolume;            // target: Noise Volume squared

    StateVariableFilterUnit pulseHighPass, noiseHighPass, noiseLowPass;

private:
    void advanceFreeRunning() noexcept;
    void drawCrossfadePosition() noexcept;
    void drawNoiseClock() noexcept;

    double sampleRate = 44100.0;
    double hostStepPhase = 0.0;
    bool startPending = true;              // step 0 has not taken effect since the last restart
    bool freshStart = true;                // the next step change is the first since the restart
    float enabledGain = 0.0f;              // 1 while enabled; falls to 0 over 5 ms when switched off, rises again when switched on
    float enabledFadeStep = 1.0f;          // per sample
    double sampleCounter = 0.0;
    double stepLength = 0.125;             // host-locked step length in whole notes
    int64_t lastHostStepIndex = noHostStep; // 64-bit: long sessions at short steps pass 2^31 steps

    std::atomic<int> pulseLane[maxSteps] {};
    std::atomic<int> noiseLane[maxSteps] {};

    std::atomic<int> step { 0 };           // written here, read by the editor
    int previousStep = 0;
    int nextStep = 0;
    int stepCount = maxSteps;

    int lastCrossfadeDrawStep = 0;
    int lastClockDrawStep = 0;

    float noiseClock = 20000.0f;

    juce::Random random;                   // crossfade draws, clock draws, pulse high-pass retuning
};

} // namespace mivex
