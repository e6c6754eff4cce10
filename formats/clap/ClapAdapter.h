#pragma once

#include "formats/clap/ClapGui.h"
#include "formats/clap/ClapInterface.h"
#include "formats/clap/ClapJuceRuntime.h"
#include "formats/clap/ClapParameterChanges.h"
#include "formats/clap/ClapParameterTable.h"
#include "formats/clap/ClapPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <bitset>
#include <memory>
#include <optional>

namespace mivex::clap
{

/** One CLAP plug-in instance: the processor that createPluginFilter makes, seen through the
    CLAP plug-in object. It translates (events to MIDI and parameter values, the transport to a
    play head, streams to state blobs) and holds no product logic. The C entry points in
    ClapEntry.cpp forward every call to one method here.

    Block handling: a block is rendered in pieces that start where its note, MIDI, parameter and
    transport events fall, rounded down to a grid of eventGrid samples from the block's start, so
    that every event takes effect at most eventGrid - 1 samples early and a block with events on
    every sample still costs at most frames / eventGrid processor calls. */
class ClapAdapter
{
public:
    static constexpr uint32_t eventGrid = 32;
    static constexpr int midiBufferBytes = 64 * 1024; // preallocated in activate
    static constexpr int maxChannels = 2;

    using ProcessorFactory = juce::AudioProcessor* (*)();

    /** makeProcessor is the plug-in factory (createPluginFilter); it runs in init. */
    ClapAdapter (const clap_host_t* host, const clap_plugin_t& cInterface, ProcessorFactory makeProcessor);
    ~ClapAdapter();

    /** The C object that the host holds; its plugin_data points here. */
    const clap_plugin_t* cPlugin() const noexcept { return &clapPlugin; }

    static ClapAdapter& of (const clap_plugin_t* plugin) noexcept { return *static_cast<ClapAdapter*> (plugin->plugin_data); }

    /** The processor behind this instance, null before init. */
    juce::AudioProcessor* audioProcessor() const noexcept { return processor.get(); }

    /** The editor's side of the gui extension, null before init. Main thread. */
    ClapGui* editorHost() const noexcept { return gui.get(); }

    //==============================================================================
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process (const clap_process_t& process);
    void onMainThread();

    //==============================================================================
    uint32_t audioPortCount (bool isInput) const noexcept;
    bool audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;

    uint32_t audioPortsConfigCount() const noexcept;
    bool audioPortsConfigInfo (uint32_t index, clap_audio_ports_config_t& config) const;
    bool selectAudioPortsConfig (clap_id configId);

    uint32_t notePortCount (bool isInput) const noexcept;
    bool notePortInfo (uint32_t index, bool isInput, clap_note_port_info_t& info) const;

    uint32_t paramCount() const noexcept;
    bool paramInfo (uint32_t index, clap_param_info_t& info) const;
    bool paramValue (clap_id id, double& value) const;
    bool paramValueToText (clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool paramTextToValue (clap_id id, const char* text, double& value) const;
    void paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out);

    bool saveState (const clap_ostream_t& stream);
    bool loadState (const clap_istream_t& stream);

    void onTimer (clap_id timerId);

    /** Offline rendering becomes the processor's non-real-time mode. */
    bool setRenderMode (clap_plugin_render_mode mode);

private:
    struct OutputBus
    {
        float** channels = nullptr;
        int numChannels = 0;
    };

    template <typename Extension>
    const Extension* hostExtension (const char* id) const;

    void handleEvent (const clap_event_header_t& event, uint32_t sampleInBlock, uint32_t renderStart);
    void applyParameterEvent (const clap_event_param_value_t& event);
    void addMidi (const uint8_t* bytes, int numBytes, int sampleInRender) noexcept;

    /** A note-off or choke, for one key on one channel or, with -1 for either, every held note
        that matches (CLAP's wildcards); choke ends with velocity 0. */
    void endNotes (int key, int channel, uint8_t velocity, int sampleInRender) noexcept;
    bool renderPiece (const OutputBus& bus, uint32_t start, uint32_t numFrames, bool canRender);
    void sendMidiOutput (uint32_t start, uint32_t numFrames, const clap_output_events_t* out) noexcept;
    void requestParameterFlush();

    const clap_host_t* host;
    clap_plugin_t clapPlugin;
    ProcessorFactory makeProcessor;

    const clap_host_params_t* hostParams = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    clap_id timerId = CLAP_INVALID_ID;

    std::optional<juce::SharedResourcePointer<ClapJuceRuntime>> juceRuntime; // main thread
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ClapParameterTable> parameters;
    std::unique_ptr<ClapParameterChanges> changes;
    std::unique_ptr<ClapGui> gui;               // main thread; the audio thread never reaches the editor

    int outputChannels = 2;                     // main thread, while inactive
    bool active = false;                        // main thread
    double sampleRate = 44100.0;

    // Audio thread (or the main thread in flush while inactive).
    ClapPlayHead playHead;
    juce::MidiBuffer midi;
    int midiBytesUsed = 0;
    std::bitset<16 * 128> heldNotes;          // audio thread: channel * 128 + key of notes passed on
    juce::AudioBuffer<float> pieceBuffer;       // refers to the host's channels, never allocates


    JUCE_DECLARE_NON_COPYABLE (ClapAdapter)
};

} // namespace mivex::clap
