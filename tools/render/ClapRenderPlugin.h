/*
 * Holds both ends of a CLAP connection in one object: the host structs that the plug-in calls
 * into, and the plug-in interfaces that the RenderPlugin methods call out to. CLAP callbacks carry
 * just a clap_host_t, so host_data leads them back to the object. Parameter changes wait as CLAP
 * events until the next block or a flush.
 */
#pragma once

#include "formats/clap/ClapInterface.h"
#include "render/RenderPlugin.h"

#include <juce_core/juce_core.h>

namespace mivex::render
{

/** A small CLAP host: loads a .clap module through clap_entry, creates the factory's first
    plug-in and drives it from one thread (which is both its main and its audio thread). */
class ClapRenderPlugin : public RenderPlugin
{
public:
    static std::unique_ptr<ClapRenderPlugin> load (const juce::File& module, juce::String& error);
    ~ClapRenderPlugin() override;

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
    ClapRenderPlugin();

    // CLAP value events carry plain values between minValue and maxValue, not 0..1, and address
    // the parameter by clapId. The cookie is the plug-in's own pointer, handed back to it with
    // such events.
    struct Parameter
    {
        juce::String id;             // the name without spaces
        clap_id clapId = CLAP_INVALID_ID;
        double minValue = 0.0, maxValue = 1.0;
        bool stepped = false;
        void* cookie = nullptr;
    };

    // Each CLAP event struct begins with the header, so header.type tells which member is in use,
    // and one vector can hold mixed events.
    union EventSlot
    {
        clap_event_header_t header;
        clap_event_note_t note;
        clap_event_param_value_t param;
    };

    struct Timer
    {
        clap_id id;
        uint32_t periodMs;
        double dueSeconds;
    };

    bool create (const juce::File& module, juce::String& error);
    const Parameter* findParameter (const juce::String& id) const;
    void serviceMainThread (double renderedSeconds);

    // Valid just while host_data holds this object's address, so the object must not move.
    static ClapRenderPlugin& of (const clap_host_t* h) { return *static_cast<ClapRenderPlugin*> (h->host_data); }

    // Declared before the other data members and so destroyed after them; entry points into this
    // module.
    juce::DynamicLibrary library;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;

    clap_host_t host {};
    clap_host_params_t hostParams {};
    clap_host_state_t hostState {};
    clap_host_timer_support_t hostTimers {};
    clap_host_thread_check_t hostThreadCheck {};
    clap_host_log_t hostLog {};

    std::vector<Parameter> parameters;
    std::vector<EventSlot> pendingParameterEvents; // sent with the next block (or flushed before activation)
    std::vector<EventSlot> blockEvents;
    std::vector<Timer> timers;
    bool callbackRequested = false;
    bool active = false, processing = false;
    double sampleRate = 48000.0;
    double renderedSeconds = 0.0;
};

} // namespace mivex::render
