#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivex::hosting
{

/** Where the host's transport stands at the first sample of a block. */
struct Transport
{
    double bpm = 120.0;
    double beats = 0.0;          // position in quarter notes
    double seconds = 0.0;
    int64_t samples = 0;
    int numerator = 4, denominator = 4;
    double barStartBeats = 0.0;
    int barNumber = 0;           // 0-based
    bool playing = true;
};

/** A note or a short MIDI message at a sample of the block. Each format carries notes its own
    way (CLAP as note events, VST2 and AAX as MIDI with the velocity in 7 bits); a MIDI message
    travels as its bytes in every format. */
struct HostEvent
{
    int sampleInBlock = 0;
    bool isMidi = false;

    // A note (isMidi false): velocity 0..1, note-offs carry their release velocity.
    int key = 60;
    float velocity = 1.0f;
    bool on = true;
    int channel = 0;

    // A MIDI message (isMidi true).
    uint8_t midi[3] {};

    static HostEvent note (int sampleInBlock, int key, float velocity, bool on, int channel = 0);
    static HostEvent midiMessage (int sampleInBlock, uint8_t status, uint8_t data1, uint8_t data2);

    /** The event as MIDI bytes, a note with its velocity rounded to 7 bits. */
    void toMidiBytes (uint8_t bytes[3]) const noexcept;
};

/** A four-character code packed most significant byte first ('Zntv' is 0x5a6e7476) as text;
    characters that do not print read '?'. */
std::string fourCharacterCode (int32_t code);

/** One block for a session to render. */
struct ProcessBlock
{
    float* const* outputs = nullptr;     // numOutputs channels of numFrames samples
    int numOutputs = 0;
    const float* const* inputs = nullptr; // an effect's inputs; null for none
    int numInputs = 0;
    int numFrames = 0;
    std::vector<HostEvent> events;       // in time order
    const Transport* transport = nullptr; // null: the host has no transport for this block
};

/** What a host learns of a plug-in when it opens it. */
struct PluginInfo
{
    std::string format;          // "CLAP", "VST2", "AAX"
    std::string name;
    std::string vendor;
    std::string version;
    std::string id;              // CLAP id, VST2 unique ID as four characters, AAX product code
    std::string category;        // "Synth", "Effect" or the format's own word
    bool isInstrument = false;
    bool acceptsMidi = false;
    bool producesMidi = false;
    int numInputs = 0;
    int numOutputs = 0;

    /** "name by vendor, version V (FORMAT), id ID", for a console. */
    std::string describe() const;
};

/** One plug-in instance, driven only through its deliverable's own entry point and calls, the way
    a host of that format drives it. Parameters are addressed by their index in the host's list and
    by normalised values (0..1); switches and choices land on their nearest step.

    Threads: a session is driven from one thread, which is both its main and its audio thread
    (blocks may also run on another thread while the driving thread waits for them); the formats'
    main-thread services (timers, callbacks, an open editor's event loop) run in idle(). */
class PluginSession
{
public:
    virtual ~PluginSession() = default;

    /** What the host learned of the plug-in when it made this instance. */
    const PluginInfo& info() const noexcept { return pluginInfo; }

    virtual int parameterCount() const = 0;
    virtual std::string parameterName (int index) const = 0;
    virtual float getParameter (int index) const = 0;

    /** Before prepare the value goes straight in; afterwards with the next block, as a host
        automates it. */
    virtual void setParameter (int index, float normalisedValue) = 0;

    /** The index of the parameter whose name without spaces is idText (ignoring case), or -1. */
    int findParameter (const std::string& idText) const;

    /** Parameter names without spaces, in the plug-in's order: the IDs a command line uses. */
    std::vector<std::string> parameterIds() const;

    /** Activates the instance for a sample rate and a largest block. */
    virtual bool prepare (double sampleRate, int maxBlockSize, std::string& error) = 0;

    /** Renders one block (at most the prepared size) into the outputs. */
    virtual void process (const ProcessBlock& block) = 0;

    /** Runs the main-thread work the plug-in asked for (timers by rendered time, callbacks). */
    virtual void idle() {}

    /** Opens the plug-in's editor inside a window of the host (an X11 window id on Linux); its
        event loop then runs in idle(). False, with error saying why, when it does not open. */
    virtual bool openEditor (unsigned long parentWindow, std::string& error)
    {
        (void) parentWindow;
        error = "this session opens no editor";
        return false;
    }

    /** Closes the editor openEditor opened; nothing when none is open. */
    virtual void closeEditor() {}

    /** Deactivates; prepare may follow again. */
    virtual void release() = 0;

    virtual std::vector<uint8_t> saveState() = 0;
    virtual bool loadState (const std::vector<uint8_t>& state, std::string& error) = 0;

    /** What the plug-in told the host since the last call, in order, one line each in the
        format's own words: VST2 "audioMasterAutomate 3", "audioMasterBeginEdit 3",
        "audioMasterUpdateDisplay", ...; CLAP "param_value 3", "param_gesture_begin 3",
        "rescan values", "mark_dirty", ... (parameters by their index in the host's list). */
    std::vector<std::string> takeNotices();

protected:
    PluginInfo pluginInfo;   // filled in by each format's session when it opens the instance
    std::vector<std::string> notices; // the session's thread
};

} // namespace mivex::hosting
