#pragma once

#include "core/vantle/MidiLearnMap.h"
#include "core/EditorReadout.h"
#include "core/EffectOrderFade.h"
#include "core/EffectSlot.h"
#include "core/MivexParameters.h"
#include "core/banks/NoisesThread.h"
#include "core/banks/PulseBankLoader.h"
#include "core/banks/SampleBank.h"
#include "core/banks/SampleDatabase.h"
#include "core/vantle/TextClipboard.h"
#include "core/vantle/VantleProcessor.h"
#include "engine/units/BiquadFilter.h"
#include "engine/effects/EchoEffect.h"
#include "engine/effects/ModulatedDelay.h"
#include "engine/effects/OctaveEffect.h"
#include "engine/effects/PhaserEffect.h"
#include "engine/effects/RandomGainModulator.h"
#include "engine/sequencer/SequencerPatternTable.h"
#include "engine/sequencer/SequencerVoice.h"
#include "engine/effects/SpringEffect.h"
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
    /** The names that the data folders and settings are found by (tools use them too). */
    static constexpr const char* productNameText = "MIVEX";
    static constexpr const char* makerNameText = "Zentavo";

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

    /** The editor comes from the factory that editor/ registers (the deliverables and the
        editor's tests link its registration); with none registered the processor has no editor,
        so the core links without editor/. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (MivexProcessor&);
    static void registerEditorFactory (EditorFactory factory) noexcept;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation with an answer, for the format entries that report one: true when the
        data held this plug-in's state and it was applied; false when it was refused (not the
        framework's container, cut off, not well-formed XML, or another plug-in's root). */
    bool loadHostState (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Derives every engine setting from the parameters (audio thread, or while no audio runs). */
    void applyParameters();

    /** The first step of applyParameters: when the selected Pulse Bank changed, or a rescan asks for
        it, the bank loader reads its samples off the audio thread. */
    void updatePulseBank();

    /** Audio thread (or while no audio runs): swaps in sample slots that the loader has finished.
        Returns true when new slots arrived. */
    bool adoptLoadedPulseSlots() noexcept;

    /** Only while no audio runs (construction, prepareToPlay): the selected bank into the voice
        now, waiting for the loader (a few files) for at most a few seconds. */
    void loadSelectedBankNow();

    /** MIDI channel filter of the standalone application: keeps one channel's events (-1 keeps all)
        and drops note events with a note number above 127. */
    static void filterMidiByChannel (juce::MidiBuffer& midi, int channel);

    /** Copies numSamples of channel 0 of source into channel 0 of destination, from destinationStart,
        and marks both as not clear. */
    static void copyFirstChannel (juce::AudioBuffer<float>& destination, juce::AudioBuffer<float>& source,
                                  int numSamples, int destinationStart = 0);

    /** The host's tempo, position and transport for this block: 120 bpm, position 0 and stopped
        when the host gives none; a tempo or position that is not a finite number counts as none. */
    struct HostPosition { double bpm = 120.0, ppq = 0.0; bool playing = false; };
    HostPosition readHostPosition() const;

    /** Audio thread: renders one block of sound into a buffer of two or more channels. */
    void renderBlock (juce::AudioBuffer<float>& buffer, int numSamples);

    /** Audio thread: clears every unit's memory (filters, delays, effects) without allocating;
        the render calls it when a block came out as no number. */
    void clearUnitMemories() noexcept;

    /** Raised by prepareToPlay for a rate outside what the plug-in supports; processBlock then
        gives silence. Written while no audio runs, read by the audio thread. */
    std::atomic<bool> unsupportedSampleRate { false };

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

    /** Noise Attack, Noise Decay and Noise Envelope Shape into an envelope: the voice's sound
        envelope (audio thread) and the editor's envelope preview (message thread) take them here. */
    void setEnvelopeFromParameters (NoiseEnvelope& envelope) const noexcept;

    /** Audio thread, at the end of every block (and while no audio runs): what the editor shows
        of the engine's running state into editorReadout. */
    void publishEditorReadout() noexcept;

    /** Any thread: the crossfade position the pulse player reads: the one the render drew last
        while Pulse Random Step is on, else Pulse XFade itself (which the next block takes over). */
    float shownPulseCrossfade() const noexcept;

    //==============================================================================
    std::unique_ptr<juce::XmlElement> createStateXml();
    void writePatternsToXml (juce::XmlElement& root);
    void readPatternsFromXml (const juce::XmlElement* root);

    /** Who applies a state, which decides what the host hears of it. */
    enum class StateSource
    {
        user,   // a preset or a paste: each value is set in a change gesture, an edit the host records
        host    // the host restoring the state it saved: the values are set without a word to the
                // host, which reads them back itself (a notice would mark its session as changed)
    };

    void applyStateXml (const juce::XmlElement* element, bool asPreset, StateSource source = StateSource::user);

    /** The root tag of the state XML: the product name followed by "_SETTINGS". */
    juce::String stateTag() const;

    //==============================================================================
    // Preset files and the clipboard (message thread).
    void loadPresetFile (const juce::String& path);
    /** Returns an empty text on success, else a message for the user. */
    juce::String savePresetFile (const juce::File& file);
    void loadInitPreset();
    void copyPresetToClipboard();
    void pastePresetFromClipboard();

    /** The state XML as the text of a preset file or of the clipboard. */
    juce::String createPresetText();

    //==============================================================================
    // Global settings (message thread).
    void loadGlobalSettings();
    void saveGlobalSettings();
    void resendAllParameters();

    //==============================================================================
    // Sample bank database.
    /** Message thread, at construction: reads the database, rebuilding it when needed. */
    void loadSampleDatabase();

    /** Rescans the bank folders and rewrites the database. fromRescan false: on the message thread
        at construction, the lists are set at once. fromRescan true: on the rescan thread, the result
        is handed to the message thread (adoptRescannedBanks). */
    void rebuildSampleDatabase (bool fromRescan);

    /** Message thread: swaps in the list of a finished rescan, updates the Pulse Bank choices and asks
        the audio thread to reload the selected bank. Returns true when a list was waiting. */
    bool adoptRescannedBanks();

    /** True while a rescan runs or its result is not yet swapped in; the editor refills its bank box
        once this turns false. */
    bool isRescanPending() const { return rescanThread.isRescanPending(); }

    //==============================================================================
    MivexParameters params;

    // The MIDI-to switches: written on the message thread (settings, options menu), read per block.
    std::atomic<bool> midiToRate { true };
    double lastMidiNote = 0.0;            // audio thread
    int heldNotes = 0;                    // audio thread
    std::atomic<bool> pulseFadeout { true };
    std::atomic<bool> midiToStart { true };
    std::atomic<bool> midiToPulsePitch { false };
    std::atomic<bool> midiToNoiseClock { false };
    std::atomic<bool> pulseWaveformChanged { true }; // raised by the audio thread, taken by the editor (exchange)

    EditorReadout editorReadout;          // written by the audio thread, read by the editor

    SequencerPatternTable patternTable;

    // The editor's pattern clipboard (pulse lane, then noise lane) and the effect states that its
    // FX switch remembers: message thread only, kept while the processor lives, never saved.
    uint8_t patternClipboard[2 * SequencerPatternTable::numSteps] {};
    uint8_t rememberedEffectStates[4] {};  // octave, phaser, echo, spring

    OctaveEffect octave;                  // EffectSlot::octaveFilter
    EchoEffect echo;                      // EffectSlot::echo
    SpringEffect spring;                  // EffectSlot::spring
    PhaserEffect phaser;                  // EffectSlot::phaser

    EffectOrder activeEffectOrder = defaultEffectOrder; // audio thread
    EffectOrderFade effectOrderFade;                    // audio thread: from the last order to the active one

    /** The routing window's order, packed by packEffectOrder: one atomic word, so the audio thread
        never sees half of a new order. Written by the message thread, read by the audio thread. */
    std::atomic<uint32_t> requestedEffectOrder { packEffectOrder (defaultEffectOrder) };


    // The bank list as the editor reads it: message thread only, replaced whole when a rescan's
    // result is swapped in. The loader keeps its own shared copy.
    juce::Array<SampleBank> sampleBanks;
    juce::StringArray bankNames;
    std::atomic<int> loadedBankIndex { -1 };      // written by the audio thread, read by the editor
    int realBankCount = 1;
    int libraryBankIndex = -1;
    NoisesThread rescanThread;
    std::atomic<bool> noLibrariesFound { false }; // set from each rebuild's result; read by the audio thread
    std::atomic<bool> bankReloadPending { false };// raised by the message thread, taken by the audio thread
    std::atomic<double> rescanProgress { 0.0 };   // written by the rescan thread, read by the editor

    std::atomic<bool> pulseStartUpdateRequested { false }; // raised by state loads, taken by the audio thread

    PulseBankLoader bankLoader;
    const PulseSampleSlots* currentPulseSlots = nullptr; // audio thread: the slots the voice plays

    ModulatedDelay modulatedDelay;
    RandomGainModulator randomGain;
    BiquadFilter dcBlocker;
    SequencerVoice voice;
    bool hostStartArmed = true;           // audio thread

    // Host-locked position, audio thread: counted in whole samples from an anchor, so that it does
    // not depend on where blocks begin; the host's own position re-anchors it when play starts or
    // the host moves, tempo changes re-anchor it where it stands.
    bool followingHostPlay = false;       // Trigger SYNC and the host playing in the last block
    double hostAnchorPosition = 0.0;      // quarter notes
    double hostAnchorQuartersPerSample = 0.0;
    int64_t hostSamplesSinceAnchor = 0;

    vantle::MidiLearnMap midiLearn;
    vantle::PluginNotifications notifications;
    std::unique_ptr<vantle::VantleLookAndFeel> lookAndFeel;
    std::shared_ptr<vantle::SharedData> sharedData;

    /** Where the preset copy and paste go (the system clipboard; tests put a stand-in here). */
    std::unique_ptr<vantle::TextClipboard> clipboard;

private:
    void onParameterChanged();
    void installLaneRandomisers();
    void randomizeLane (int lane, juce::Random& generator) noexcept;

    juce::Random cycleEndRandom;          // audio thread only: the voice's cycle-end lane draws
    void installBankList (SampleBankList list);
    void handleControllers (const juce::MidiBuffer& midi);
    void handleNotes (const juce::MidiBuffer& midi);
    void renderChunked (juce::AudioBuffer<float>& buffer, int numSamples);
    void runEffect (EffectSlot effect, float* left, float* right, int numSamples) noexcept;
    float effectsDryPathGain() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MivexProcessor)
};

} // namespace mivex

// The plug-in factory that every format adapter calls, createPluginFilter, is declared by
// juce_audio_processors.h and defined with the processor.
