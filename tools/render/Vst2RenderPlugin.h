#pragma once

#include "render/RenderPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mivex::render
{

/** A VST2 plug-in (.so) through JUCE's VST2 hosting on our own interface declarations. */
class Vst2RenderPlugin : public RenderPlugin
{
public:
    static std::unique_ptr<Vst2RenderPlugin> load (const juce::File& module, double sampleRate, int blockSize, juce::String& error);
    ~Vst2RenderPlugin() override;

    juce::String describe() const override;
    juce::StringArray parameterIds() const override;
    bool setParameter (const juce::String& id, float normalised, juce::String& error) override;
    float getParameter (const juce::String& id) const override;
    bool loadState (const juce::MemoryBlock& state, juce::String& error) override;
    bool prepare (double sampleRate, int maxBlockSize, juce::String& error) override;
    void renderBlock (juce::AudioBuffer<float>& stereoOut, int numFrames,
                      const TransportState& transport, const std::vector<NoteEvent>& notes) override;
    void release() override;

private:
    /** The render transport as JUCE's play head, which the VST2 host hands to the plug-in. */
    struct PlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;
        TransportState transport;
    };

    juce::AudioProcessorParameter* findParameter (const juce::String& id) const;

    juce::VSTPluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    PlayHead playHead;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> work;
    bool prepared = false;
};

} // namespace mivex::render
