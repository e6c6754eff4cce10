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

    /** setStateInformation with an answer, for format entries that report one (CLAP's state
        load): true when the state was taken, false when the data was refused. */
    virtual bool loadHostState (const void* data, int sizeInBytes) = 0;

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
