#pragma once

#include "core/MidiLearnMap.h"
#include "core/MivexParameters.h"
#include "core/NoisesThread.h"
#include "core/SampleBank.h"
#include "core/VantleProcessor.h"
#include "engine/BiquadFilter.h"
#include "engine/EchoEffect.h"
#include "engine/ModulatedDelay.h"
#include "engine/OctaveEffect.h"
#include "engine/PhaserEffect.h"
#include "engine/RandomGainModulator.h"
#include "engine/SequencerPatternTable.h"
#include "engine/SequencerVoice.h"
#include "engine/SpringEffect.h"
#include "news/PluginNotifications.h"
#include "toolkit/SharedData.h"
#include "toolkit/VantleLookAndFeel.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace mivex
{

/** The one processor object of a plug-in instance. */
class MivexProcessor : public vantle::VantleProcessor,
                       public juce::ChangeBroadcaster
{
public:
    MivexProcessor();
    ~MivexProcessor() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Derives every engine setting from the parameters (audio thread, or while no audio runs). */
    void applyParameters();

    /** The first step of applyParameters: brings the selected Pulse Bank's samples into the voice. */
    void updatePulseBank();

    /** Audio thread: renders one block of sound into a buffer of two or more channels. */
    void renderBlock (juce::AudioBuffer<float>& buffer, int numSamples);

    /** Audio thread: lets the last MIDI note drive the rate, the pulse pitch or the noise clock. */
    void applyMidiNote();

    /** Clears the pattern table and writes the 16 built-in patterns. */
    void initPatternTable();

    /** Message thread (the editor's RND buttons): a new random pulse or noise lane for the selected
        pattern, copied into the voice with the other lane. The voice's cycle-end calls use a
        generator of the audio thread instead. */
    void randomizeFirstLane();
    void randomizeSecondLane();

    /** The Pattern parameter's index, 0 before the parameters exist. */
    int selectedPattern() const noexcept;

    /** Both lanes of pattern p into the voice. */
    void copyPatternToVoice (int p) noexcept;

    //==============================================================================
    std::unique_ptr<juce::XmlElement> createStateXml();
    void writePatternsToXml (juce::XmlElement& root);
    void readPatternsFromXml (const juce::XmlElement* root);
    void applyStateXml (const juce::XmlElement* element, bool asPreset);

    /** The root tag of the state XML: the product name followed by "_SETTINGS". */
    juce::String stateTag() const;

    //==============================================================================
    MivexParameters params;

    bool midiToRate = true;               // written by the options menu, read on the audio thread
    double lastMidiNote = 0.0;            // audio thread
    int heldNotes = 0;                    // audio thread
    bool pulseFadeout = true;
    bool midiToStart = true;
    bool midiToPulsePitch = false;
    bool midiToNoiseClock = false;
    std::atomic<bool> pulseWaveformChanged { true }; // raised by the audio thread, cleared by the editor

    SequencerPatternTable patternTable;

    OctaveEffect octave;                  // effect number 1
    EchoEffect echo;                      // effect number 0
    SpringEffect spring;                  // effect number 3
    PhaserEffect phaser;                  // effect number 2

    uint32_t activeEffectOrder[4] { 0, 1, 2, 3 }; // audio thread

    /** The routing window's order, four effect numbers packed one per byte (slot 0 lowest);
        one atomic word, so the audio thread never sees half of a new order. */
    std::atomic<uint32_t> requestedEffectOrder { 0x03020100u };


    juce::Array<SampleBank> sampleBanks;
    juce::StringArray bankNames;
    int loadedBankIndex = -1;
    int realBankCount = 1;
    int libraryBankIndex = -1;
    NoisesThread rescanThread;
    bool noLibrariesFound = false;
    bool bankReloadPending = false;
    double rescanProgress = 0.0;

    ModulatedDelay modulatedDelay;
    RandomGainModulator randomGain;
    BiquadFilter dcBlocker;
    SequencerVoice voice;
    bool hostStartArmed = true;           // audio thread

    vantle::MidiLearnMap midiLearn;
    vantle::PluginNotifications notifications;
    std::unique_ptr<vantle::VantleLookAndFeel> lookAndFeel;
    std::shared_ptr<vantle::SharedData> sharedData;

    static uint32_t packEffectOrder (const uint32_t order[4]) noexcept;

    /** Unpacks a requested order; false (and order untouched) unless it holds each of 0..3 once. */
    static bool unpackEffectOrder (uint32_t packed, uint32_t order[4]) noexcept;

private:
    void onParameterChanged();
    void installLaneRandomisers();
    void randomizeLane (int lane, juce::Random& generator) noexcept;

    juce::Random cycleEndRandom;          // audio thread only: the voice's cycle-end lane draws

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MivexProcessor)
};

} // namespace mivex

/** The plug-in factory that every format adapter calls. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
