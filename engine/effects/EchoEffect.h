#pragma once

#include "engine/effects/EffectMix.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/OnePoleSmoother.h"
#include "engine/units/StateVariableFilterUnit.h"
#include "engine/units/WavetableLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace mivex
{

/** Effect number 0: a stereo tape-like echo.

    The written signal is softly saturated, dithered, wobbled in level and band-limited; it is
    read back at a delay that drifts a little and glides slowly to every new time, like a tape
    machine changing speed. The delayed signal, low-passed, feeds back into the input.
*/
class EchoEffect
{
public:
    EchoEffect();

    void prepare (double sampleRate);

    /** Zeroes the memory and the feedback; the next sample jumps to the current delay time. */
    void reset() noexcept;

    //==============================================================================
    /** Delay time from the normalised Echo Rate: free 1 s down to 1 ms, or synced note lengths
        at the echo's fixed tempo. */
    void setTiming (float normalisedRate, bool synced) noexcept;
    void setInputGain (float gain) noexcept { inputGain = gain; }

    /** Feedback from the normalised Echo Feedback: squared, up to 1.15 at the top. */
    void setFeedback (float normalisedFeedback) noexcept;

    /** Fades the written signal in or out over 10 ms. */
    void setEnabled (bool enabled) noexcept;

    /** No audio running: the feedback and the enable gain jump to their targets. */
    void settleSmoothers() noexcept
    {
        feedback.setCurrentAndTarget (feedback.target);
        enable.setCurrentAndTarget (enable.target);
    }

    static float delayTimeSeconds (float normalisedRate, bool synced) noexcept;

    //==============================================================================
    /** One wet stereo sample; the echo's output replaces the inputs. */
    void processSample (float& left, float& right) noexcept;

    /** A block in place, mixed with the dry signal by the Mix smoother and faded by the Enable smoother. */
    void process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enable) noexcept;

    /** The share of its input that process passes straight through now (see throughGain). */
    float dryPathGain (const LinearSmoother& enableParameter) const noexcept { return throughGain (mixGains.getDryGain(), enableParameter); }

    //==============================================================================
    /** Samples per channel that hold the longest delay at 96 kHz. The memory itself holds the
        longest delay at the prepared rate (at 48 kHz before the first prepare): the longest
        synced note at the echo's fixed tempo, whatever the current setting, because the sync
        switch and the rate move on the audio thread, which must never allocate. */
    static constexpr int memoryLength = 384000;

    /** Samples per channel that hold the longest delay (with its wobble and the read's neighbour). */
    static int memoryLengthFor (double sampleRate) noexcept;
    int getMemoryLength() const noexcept { return length; }
    static constexpr float maximumFeedback = 1.15f;   // held in check by the saturation
    static constexpr float timeWobbleSeconds = 0.0008f;

    /** Where a delayed read lands: two neighbouring memory positions and the weight of the second. */
    struct ReadPoint
    {
        int index = 0, next = 0;
        double fraction = 0.0;
    };

    /** The read point delaySamples behind writeIndex, always inside a memory of the given length. */
    static ReadPoint readPointFor (int writeIndex, double delaySamples, int memorySamples = memoryLength) noexcept;

private:
    float nextLevel() noexcept;
    double nextDelaySamples() noexcept;
    bool filtersSettled() const noexcept;
    template <typename Filters>
    void step (float& left, float& right, float* memoryLeft, float* memoryRight, float level, double delaySamples,
               Filters& filters) noexcept;
    void processWet (float* left, float* right, int numSamples) noexcept;
    void runSettled (float* left, float* right, const float* levels, const double* delays, int numSamples) noexcept;

    juce::AudioBuffer<float> memory { 2, memoryLengthFor (48000.0) };
    int length = memoryLengthFor (48000.0);            // samples per channel of the memory in use
    double sampleRate = 44100.0;
    int writeIndex = 0;
    double readPosition = 0.0;
    float inputGain = 1.0f;
    float delayTime = 1.0f;
    bool sync = false;

    OnePoleSmoother timeGlide;
    StateVariableFilterUnit writeLowPass, writeHighPass, feedbackLowPass;
    LinearSmoother feedback;
    WavetableLfo timeWobble, levelWobble;
    OnePoleSmoother levelGlide;
    bool firstSample = true;
    float lastFeedbackLeft = 0.0f, lastFeedbackRight = 0.0f;
    LinearSmoother enable;
    GlidingMixGains<CentreFullMixLaw> mixGains;   // the dry and wet gains of the Mix

    // The dither's generator: an inline linear congruential one (the constants of Numerical
    // Recipes), seeded randomly at construction; its top 24 bits give a uniform 0..1.
    std::uint32_t ditherState = 1;

    float nextDitherUniform() noexcept
    {
        ditherState = ditherState * 1664525u + 1013904223u;
        return (float) (ditherState >> 8) * (1.0f / 16777216.0f);
    }
};

} // namespace mivex
