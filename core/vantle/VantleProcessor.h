#pragma once

#include "core/vantle/GainRamp.h"
#include "core/vantle/PluginSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vantle
{

/** The in-house processor base that every plug-in of the maker shares. */
class VantleProcessor : public virtual juce::AudioProcessor
{
public:
    VantleProcessor (const juce::String& productName, const juce::String& makerName);
    ~VantleProcessor() override;

    /** Sets the bypass switch and restarts the bypass ramps when it changes. */
    virtual void setBypassed (bool shouldBeBypassed);

    /** Audio thread: the bypass switch on the rendered output. Bypassed, the output fades to
        silence over ramp 2 and stays silent; back on, it fades in over ramp 0. */
    void applyBypassFade (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** setStateInformation with an answer, for format entries that report one (CLAP's state
        load): true when the state was taken, false when the data was refused. */
    virtual bool loadHostState (const void* data, int sizeInBytes) = 0;

    /** The sample rates the plug-in runs at: 8 kHz to 768 kHz. A format entry refuses to activate
        at any other rate (a rate near zero would hang the units' phase arithmetic). */
    static constexpr double minimumSampleRate = 8000.0, maximumSampleRate = 768000.0;
    static bool supportsSampleRate (double rate) noexcept
    {
        return rate >= minimumSampleRate && rate <= maximumSampleRate;   // false for no number too
    }

    const juce::String getName() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Sizes the render buffer to two channels of blockSize samples, keeping its allocation. */
    void prepareBuffers (int newBlockSize);

    /** The product name, as the settings record holds it. */
    const juce::String productName;

    bool bypassed = false;                // audio thread, and once at construction
    bool lastBypassState = false;
    GainRamp bypassRamps[4];              // 0, 1 fade in; 2, 3 fade out

    juce::String presetPath;              // message thread
    double windowScale = 1.0;
    float brightness = 0.0f, contrast = 0.0f;
    juce::String customBanksPath;
    std::atomic<int> midiChannel { -1 };  // -1: every channel; read by the audio thread
    juce::StringArray lockedParameterNames;
    juce::String lockedParameterText;

    double sampleRate = 44100.0;          // set by prepareToPlay
    int blockSize = 256;
    juce::AudioBuffer<float> renderBuffer; // the mono path renders into it (audio thread)

    std::atomic<bool> parametersChanged { false }; // raised by any thread, taken by processBlock
    std::atomic<bool> outputSaturation { true };   // written by the options menu, read per block
    int guiRefreshMs = 55;
    bool leftHandedMouse = false;
    bool accelerateGui = false;

    PluginSettings settings;
    juce::Random random;                  // message thread only

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleProcessor)
};

} // namespace vantle
