#pragma once

#include "core/vantle/ParameterRange.h"
#include "engine/units/LinearSmoother.h"

#include <atomic>
#include <functional>

namespace vantle
{

/** Called with the parameter's name and new normalised value after every change. */
using ParameterChangeCallback = std::function<void (const juce::String& name, float normalisedValue)>;

/** The parameter ID of the framework: the display name without its spaces. */
juce::ParameterID makeVantleParameterID (const juce::ParameterID& displayId);

/** Hands smoother targets from whichever thread sets a value to the audio thread. */
struct SmootherHandover
{
    std::atomic<float> pendingTarget { 0.01f };  // written by setValue on any thread
    mivex::LinearSmoother smoother;              // owned by the audio thread

    void post (float target) noexcept { pendingTarget.store (target, std::memory_order_release); }

    /** Audio thread: takes the latest target (ignored when unchanged) into the smoother. */
    void take() noexcept { smoother.setTarget (pendingTarget.load (std::memory_order_acquire)); }

    /** While no audio runs: new rate, 10 ms ramp, settled on the latest target. */
    void prepare (double sampleRate) noexcept
    {
        take();
        smoother.setSampleRate (sampleRate);
        smoother.reset (0.01);
    }
};

/** A continuous host parameter with its own texts and 10 ms smoothers. */
class VantleParameterFloat : public juce::RangedAudioParameter
{
public:
    VantleParameterFloat (const juce::ParameterID& id, float normalisedDefault, ParameterChangeCallback onChange,
                          ParameterRangeKind kind, float min, float max);

    VantleParameterFloat (const juce::ParameterID& id, float normalisedDefault, const juce::NormalisableRange<float>& range,
                          FloatValueToText valueToText, FloatTextToValue textToValue, ParameterChangeCallback onChange);

    ~VantleParameterFloat() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isMetaParameter() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** Makes the current value the default (the "Init" preset's values become the defaults).
        Message thread, while the processor is being built. */
    void makeCurrentValueDefault() noexcept;

    /** The current value in the parameter's own units. */
    float get() const noexcept { return value.load (std::memory_order_relaxed); }

    /** Audio thread: takes the latest targets into both smoothers. */
    void takeSmootherTargets() noexcept;

    /** While no audio runs: both smoothers at the new rate, settled on their targets. */
    void prepareSmoothers (double sampleRate) noexcept;

    SmootherHandover valueSmoother;       // follows the value in the parameter's units
    SmootherHandover normalisedSmoother;  // follows the normalised value

private:
    void initialise (float normalisedDefault);

    /** The normalised value nearest to normalised that shows text; normalised itself when it
        shows text or none nearby does (a text the parameter never shows). */
    float valueShowing (const juce::String& text, float normalised) const;

    juce::NormalisableRange<float> range;
    std::atomic<float> value { 0.0f };
    // The normalised value as it was set: converting the value back would drift by a rounding
    // step on ranges that are not linear, and a saved state would not restore bit for bit.
    std::atomic<float> lastNormalisedValue { 0.0f };
    float defaultValue = 0.0f;
    FloatValueToText valueToText;
    FloatTextToValue textToValue;
    ParameterChangeCallback changeCallback;
    bool meta = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleParameterFloat)
};

} // namespace vantle
