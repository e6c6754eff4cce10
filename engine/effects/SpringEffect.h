#pragma once

#include "engine/convolution/ConvolverEngine.h"
#include "engine/effects/EffectMix.h"
#include "engine/units/DelayLine.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/StateVariableFilterUnit.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace mivex
{

/** Effect number 3: a spring reverb, the signal convolved with the built-in spring response.

    Per block: the dry input is copied into the work buffer, delayed by the pre-delay,
    convolved (with the engine's wet gain), low-passed and high-passed by the tone filters,
    and mixed with the dry input by the Mix smoother (wet weight m squared); while the Enable
    smoother ramps, the result is crossfaded with the dry input.
*/
class SpringEffect
{
public:
    SpringEffect();

    /** Rebuilds the convolution only when the rate changed, on the engine's own thread (the
        spring stays dry until it is ready, then fades in); prepares the pre-delay, the tone
        filters and the work buffer in every case. Not for the audio thread. */
    void prepare (double newSampleRate, int newBlockSize);

    /** Offline rendering: the reverb waits for its response and for every tail result. Audio
        thread, per block. */
    void setNonRealtime (bool isNonRealtime) noexcept
    {
        nonRealtime = isNonRealtime;
        engine.setNonRealtime (isNonRealtime);
    }

    /** Clears the tone filters; the pre-delay and the reverb keep ringing. */
    void reset() noexcept;

    /** In place; calls longer than the prepared block size run in pieces of that size. */
    void process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept;

    /** The share of its input that process passes straight through now (see throughGain): the
        dry weight 1 - Mix squared, and all of it while the reverb is not ready. */
    float dryPathGain (const LinearSmoother& mix, const LinearSmoother& enable) const noexcept
    {
        const float ready = readyFade.current;
        return throughGain (1.0f - ready * mix.current * mix.current, enable);
    }

    /** Pre-delay target in samples (the parameter mapping allows up to half a second). */
    void setPreDelaySamples (float samples) noexcept
    {
        preDelay.delay.setTarget (juce::jlimit (0.0f, (float) (preDelay.getSize() - 2), samples));
    }

    /** Tone cutoffs, reached through the filters' own ramps. */
    void setToneCutoffs (float lowPassHz, float highPassHz) noexcept
    {
        toneLowPass.setCutoff (lowPassHz);
        toneHighPass.setCutoff (highPassHz);
    }

    /** No audio running: the pre-delay and the tone filters jump to their targets. */
    void settleSmoothers() noexcept
    {
        preDelay.delay.setCurrentAndTarget (preDelay.delay.target);
        toneLowPass.setCutoffNow (toneLowPass.getCutoffTarget());
        toneHighPass.setCutoffNow (toneHighPass.getCutoffTarget());
    }

    float getPreDelayTarget() const noexcept { return preDelay.delay.target; }
    float getToneLowPassTarget() const noexcept { return toneLowPass.getCutoffTarget(); }
    float getToneHighPassTarget() const noexcept { return toneHighPass.getCutoffTarget(); }

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return (int) blockSize; }
    const ConvolverEngine& getEngine() const noexcept { return engine; }
    ConvolverEngine& getEngine() noexcept { return engine; }

    static constexpr float wetGain = 0.666f;
    static constexpr int preDelayLength = 131072;   // samples before the first prepare: half a second up to 192 kHz

    /** Pre-delay memory for a rate: a power of two holding half a second and the interpolation's extra sample. */
    static int preDelayLengthFor (double rate) noexcept;

private:
    void prepareConvolution();
    void applyTone (float* wetLeft, float* wetRight, int n) noexcept;
    void processChunk (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept;

    double sampleRate = 44100.0;
    double blockSize = 512.0;
    juce::AudioBuffer<float> workBuffer;
    ConvolverEngine engine;
    DelayLine preDelay;
    StateVariableFilterUnit toneLowPass;
    StateVariableFilterUnit toneHighPass;
    LinearSmoother readyFade;   // audio thread: 0 while the convolution is being prepared, then up to 1
    bool nonRealtime = false;   // audio thread
};

} // namespace mivex
