#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace mivex::test
{

/** A juce::AudioProcessor that answers everything a test does not look at: no sound, no MIDI, no
    tail, one unnamed program, no editor, no state. A test's processor derives from it and
    overrides only what it records or holds. */
class StubAudioProcessor : public juce::AudioProcessor
{
public:
    /** With JUCE's default buses (stereo in and out). */
    explicit StubAudioProcessor (juce::String processorName) : name (std::move (processorName)) {}

    StubAudioProcessor (juce::String processorName, const BusesProperties& buses)
        : juce::AudioProcessor (buses), name (std::move (processorName)) {}

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    juce::String name;
};

} // namespace mivex::test
