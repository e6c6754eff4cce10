/*
 * Loads a CLAP module, creates the first plug-in in it and renders it block by block into a stereo
 * buffer, all on one thread. The constructor fills the host's function tables, load runs create,
 * and prepare must succeed before renderBlock. Parameter changes become events in
 * pendingParameterEvents: they are flushed at once while the plug-in is inactive, and otherwise go
 * out at the start of the next block. After each block the main-thread work the plug-in asked for,
 * callbacks and timers, is run against the rendered time, not the clock.
 */
#include "render/ClapRenderPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace mivex::render
{
namespace
{
    // Wraps a vector of event slots as a CLAP input list without copying it. The list keeps the
    // vector's address in ctx, since the lambdas must be captureless to serve as C function
    // pointers, so the vector must outlive the list. An index past the end gives null.
    template <typename Slots>
    clap_input_events_t inputEventsOf (Slots& events)
    {
        clap_input_events_t list {};
        list.ctx = &events;
        list.size = [] (const clap_input_events_t* l) { return (uint32_t) static_cast<Slots*> (l->ctx)->size(); };
        list.get = [] (const clap_input_events_t* l, uint32_t i) -> const clap_event_header_t*
        {
            auto& slots = *static_cast<Slots*> (l->ctx);
            return i < slots.size() ? &slots[i].header : nullptr;
        };
        return list;
    }

    // The render host has no use for what the plug-in reports back.
    clap_output_events_t ignoredOutputEvents()
    {
        // Returning true tells the plug-in that its event was taken, so it has no cause to treat
        // the queue as full.
        clap_output_events_t list {};
        list.try_push = [] (const clap_output_events_t*, const clap_event_header_t*) { return true; };
        return list;
    }
}

// The host tables carry this object's address in host_data, and the callbacks get back to it from
// there, so the object must stay at one address for as long as the plug-in exists.
ClapRenderPlugin::ClapRenderPlugin()
{
    host.clap_version = CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = "mivex-render";
    host.vendor = "Zentavo";
    host.url = "";
    host.version = "1.0.0";

    // The returned tables are members, so they live as long as the host does. Null tells the
    // plug-in that the extension is not supported.
    host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
    {
        auto& self = of (h);
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)        return &self.hostParams;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0)         return &self.hostState;
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return &self.hostTimers;
        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)  return &self.hostThreadCheck;
        if (std::strcmp (id, CLAP_EXT_LOG) == 0)           return &self.hostLog;
        return nullptr;
    };
    host.request_restart = [] (const clap_host_t*) {};
    host.request_process = [] (const clap_host_t*) {};
    // Only notes the request; serviceMainThread makes the call after the block, so the plug-in is
    // not entered again from inside its own call.
    host.request_callback = [] (const clap_host_t* h) { of (h).callbackRequested = true; };

    // Values are read from the plug-in when needed; nothing to rescan or flush here.
    hostParams.rescan = [] (const clap_host_t*, clap_param_rescan_flags) {};
    hostParams.clear = [] (const clap_host_t*, clap_id, clap_param_clear_flags) {};
    hostParams.request_flush = [] (const clap_host_t*) {};

    hostState.mark_dirty = [] (const clap_host_t*) {};

    hostTimers.register_timer = [] (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        auto& self = of (h);
        if (id == nullptr)
            return false;
        *id = (clap_id) self.timers.size() + 1;
        // First due one period after the time rendered so far: a 20 ms timer registered at 1.5 s
        // is due at 1.52 s. A stored period is at least 1 ms.
        self.timers.push_back ({ *id, juce::jmax (1u, period), self.renderedSeconds + period / 1000.0 });
        return true;
    };
    hostTimers.unregister_timer = [] (const clap_host_t* h, clap_id id)
    {
        auto& registered = of (h).timers;
        const auto before = registered.size();
        // The size before and after tells whether the id was registered, which is the answer the
        // plug-in gets.
        registered.erase (std::remove_if (registered.begin(), registered.end(), [id] (const Timer& t) { return t.id == id; }), registered.end());
        return registered.size() != before;
    };

    // One thread does everything here.
    hostThreadCheck.is_main_thread = [] (const clap_host_t*) { return true; };
    hostThreadCheck.is_audio_thread = [] (const clap_host_t*) { return true; };

    hostLog.log = [] (const clap_host_t*, clap_log_severity severity, const char* message)
    {
        // Debug and info messages are dropped; warnings and everything ranked above them are
        // printed.
        if (severity >= CLAP_LOG_WARNING && message != nullptr)
            std::cerr << "plug-in: " << message << "\n";
    };
}

// When create fails, result is destroyed on return, and the destructor undoes as much as create
// had done.
std::unique_ptr<ClapRenderPlugin> ClapRenderPlugin::load (const juce::File& module, juce::String& error)
{
    std::unique_ptr<ClapRenderPlugin> result (new ClapRenderPlugin());
    if (! result->create (module, error))
        return nullptr;
    return result;
}

// The order is fixed by CLAP: the entry must be initialised before its factory is asked for, and
// the plug-in before its extensions are. Each early return leaves the members in a state the
// destructor can take down.
bool ClapRenderPlugin::create (const juce::File& module, juce::String& error)
{
    if (! module.existsAsFile())
    {
        error = "no CLAP module at " + module.getFullPathName();
        return false;
    }

    if (! library.open (module.getFullPathName()))
    {
        error = "could not load " + module.getFullPathName();
        return false;
    }

    entry = static_cast<const clap_plugin_entry_t*> (library.getFunction ("clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version))
    {
        error = "no compatible clap_entry in " + module.getFullPathName();
        // The destructor calls deinit on a non-null entry, so it is cleared here and below, where
        // init has not succeeded. Later failures leave it set, because deinit is then due.
        entry = nullptr;
        return false;
    }

    if (! entry->init (module.getFullPathName().toRawUTF8()))
    {
        error = "the module's entry refused to start";
        entry = nullptr;
        return false;
    }

    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) == 0)
    {
        error = "the module has no plug-in factory";
        return false;
    }

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    // Only the first plug-in of the module is used. If its init fails, plugin stays set so that
    // the destructor destroys it.
    plugin = descriptor != nullptr ? factory->create_plugin (factory, &host, descriptor->id) : nullptr;

    if (plugin == nullptr || ! plugin->init (plugin))
    {
        error = "could not create the plug-in";
        return false;
    }

    // Each extension is optional and may be null, so the code that uses one checks it first.
    params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
    state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    timerSupport = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));

    if (params != nullptr)
    {
        for (uint32_t i = 0; i < params->count (plugin); ++i)
        {
            clap_param_info_t info {};
            // A parameter without info is left out, so positions in parameters need not match the
            // plug-in's own indices.
            if (! params->get_info (plugin, i, &info))
                continue;

            Parameter p;
            // The id is the displayed name without its spaces: "Spring Enable" becomes
            // "SpringEnable". If two names end up the same, findParameter returns the first.
            p.id = juce::String::fromUTF8 (info.name).removeCharacters (" ");
            p.clapId = info.id;
            p.minValue = info.min_value;
            p.maxValue = info.max_value;
            p.stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
            // The plug-in's own pointer for this parameter, handed back with each value event so
            // that it can skip a lookup.
            p.cookie = info.cookie;
            parameters.push_back (p);
        }
    }

    return true;
}

// The plug-in must be inactive before destroy, and destroyed before the entry that created it is
// shut down.
ClapRenderPlugin::~ClapRenderPlugin()
{
    if (plugin != nullptr)
    {
        release();
        plugin->destroy (plugin);
    }

    if (entry != nullptr)
        entry->deinit();
}

juce::String ClapRenderPlugin::describe() const
{
    if (plugin == nullptr || plugin->desc == nullptr)
        return "CLAP plug-in";

    const auto* d = plugin->desc;
    return juce::String (d->name) + " by " + d->vendor + ", version " + d->version + " (CLAP " + d->id + ")";
}

juce::StringArray ClapRenderPlugin::parameterIds() const
{
    juce::StringArray ids;
    for (const auto& p : parameters)
        ids.add (p.id);
    return ids;
}

// Ignores case. The pointer goes into the parameters vector, which is filled in create.
const ClapRenderPlugin::Parameter* ClapRenderPlugin::findParameter (const juce::String& id) const
{
    for (const auto& p : parameters)
        if (p.id.equalsIgnoreCase (id))
            return &p;
    return nullptr;
}

bool ClapRenderPlugin::setParameter (const juce::String& id, float normalised, juce::String& error)
{
    const auto* p = findParameter (id);
    if (p == nullptr)
    {
        error = "no parameter " + id;
        return false;
    }

    // Maps 0 to 1 onto the plug-in's own range, with values outside clamped: 0.5 on a range of -60
    // to 12 gives -60 + 0.5 * 72 = -24. A stepped range of 0 to 3 gives 1.5, which rounds to 2.
    double value = p->minValue + juce::jlimit (0.0, 1.0, (double) normalised) * (p->maxValue - p->minValue);
    if (p->stepped)
        value = std::round (value);

    EventSlot slot {};
    auto& e = slot.param;
    // Time 0 puts the change at the first sample of the block it is delivered with.
    e.header = { (uint32_t) sizeof (e), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    e.param_id = p->clapId;
    e.cookie = p->cookie;
    // In CLAP, -1 in these four fields matches anything, so the value applies to the whole
    // parameter and not to a single note.
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    pendingParameterEvents.push_back (slot);

    if (! active && params != nullptr)
    {
        // Before activation the values go in through flush, as a host sets up a new instance.
        const auto in = inputEventsOf (pendingParameterEvents);
        const auto out = ignoredOutputEvents();
        params->flush (plugin, &in, &out);
        // Already delivered, so they must not go out again with the first block.
        pendingParameterEvents.clear();
    }

    return true;
}

// Asks the plug-in for its current value and maps it back to 0 to 1: -24 on a range of -60 to 12
// gives 36 / 72 = 0.5. An unknown id or a failed read gives -1, and an empty range gives 0. A
// value set while active shows only after the next block has delivered it.
float ClapRenderPlugin::getParameter (const juce::String& id) const
{
    const auto* p = findParameter (id);
    double value = 0.0;
    if (p == nullptr || params == nullptr || ! params->get_value (plugin, p->clapId, &value))
        return -1.0f;

    const double range = p->maxValue - p->minValue;
    return range > 0.0 ? (float) ((value - p->minValue) / range) : 0.0f;
}

bool ClapRenderPlugin::loadState (const juce::MemoryBlock& blob, juce::String& error)
{
    if (state == nullptr)
    {
        error = "the plug-in has no state extension";
        return false;
    }

    struct Reader
    {
        const juce::MemoryBlock& data;
        size_t position = 0;
    } reader { blob };

    clap_istream_t stream {};
    stream.ctx = &reader;
    // Hands out what is left when the plug-in asks for more, and 0 at the end, which CLAP reads as
    // end of stream. A 10-byte blob read in pieces of 8 gives 8, then 2, then 0.
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& r = *static_cast<Reader*> (s->ctx);
        const auto n = (size_t) juce::jmin ((uint64_t) (r.data.getSize() - r.position), size);
        std::memcpy (buffer, static_cast<const char*> (r.data.getData()) + r.position, n);
        r.position += n;
        return (int64_t) n;
    };

    if (! state->load (plugin, &stream))
    {
        error = "the plug-in refused the state";
        return false;
    }

    return true;
}

// Activates for blocks of 1 to maxBlockSize frames, then starts processing. The plug-in must be
// inactive on entry, so a second prepare needs a release before it.
bool ClapRenderPlugin::prepare (double newSampleRate, int maxBlockSize, juce::String& error)
{
    sampleRate = newSampleRate;
    if (! plugin->activate (plugin, sampleRate, 1, (uint32_t) maxBlockSize))
    {
        error = "the plug-in refused to activate";
        return false;
    }

    // Set before start_processing, so that release still deactivates the plug-in if it refuses to
    // start.
    active = true;
    processing = plugin->start_processing (plugin);
    if (! processing)
    {
        error = "the plug-in refused to start processing";
        return false;
    }

    // Blocks of up to 256 events then need no allocation; larger ones make the vector grow.
    blockEvents.reserve (256);
    return true;
}

// Needs a successful prepare, at least two channels in stereoOut and no more frames than were
// prepared for.
void ClapRenderPlugin::renderBlock (juce::AudioBuffer<float>& stereoOut, int numFrames,
                                    const TransportState& t, const std::vector<NoteEvent>& notes)
{
    blockEvents.clear();
    // CLAP wants events in time order. The parameter changes are all at time 0 and go first, so
    // notes on the first sample already hear them; the notes keep the caller's order and must come
    // sorted by sampleInBlock.
    blockEvents.insert (blockEvents.end(), pendingParameterEvents.begin(), pendingParameterEvents.end());
    pendingParameterEvents.clear();

    for (const auto& n : notes)
    {
        EventSlot slot {};
        auto& e = slot.note;
        e.header = { (uint32_t) sizeof (e), (uint32_t) n.sampleInBlock, CLAP_CORE_EVENT_SPACE_ID,
                     (uint16_t) (n.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF), 0 };
        // No note id is given, so the plug-in tells notes apart by port, channel and key.
        e.note_id = -1;
        e.port_index = 0;
        e.channel = 0;
        e.key = (int16_t) n.key;
        e.velocity = n.velocity;
        blockEvents.push_back (slot);
    }

    const auto in = inputEventsOf (blockEvents);
    const auto out = ignoredOutputEvents();

    clap_event_transport_t transport {};
    transport.header = { (uint32_t) sizeof (transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                      | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (t.playing ? (uint32_t) CLAP_TRANSPORT_IS_PLAYING : 0u);
    transport.tempo = t.bpm;
    // CLAP counts beats and seconds in fixed point with 31 fractional bits: 1.5 beats becomes 1.5
    // * 2^31 = 3221225472.
    transport.song_pos_beats = (clap_beattime) std::llround (t.beats * (double) CLAP_BEATTIME_FACTOR);
    transport.song_pos_seconds = (clap_sectime) std::llround (t.seconds * (double) CLAP_SECTIME_FACTOR);
    transport.bar_start = (clap_beattime) std::llround (t.barStartBeats * (double) CLAP_BEATTIME_FACTOR);
    transport.bar_number = t.barNumber;
    transport.tsig_num = (uint16_t) t.numerator;
    transport.tsig_denom = (uint16_t) t.denominator;

    float* channels[2] = { stereoOut.getWritePointer (0), stereoOut.getWritePointer (1) };
    clap_audio_buffer_t output {};
    output.data32 = channels;
    output.channel_count = 2;

    clap_process_t process {};
    // Fields not set here stay zero from the initialiser, so the plug-in is given no audio inputs.
    process.steady_time = t.samples;
    process.frames_count = (uint32_t) numFrames;
    process.transport = &transport;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    process.in_events = &in;
    process.out_events = &out;

    // The buffer's content cannot be relied on after an error, so the block becomes silence.
    if (plugin->process (plugin, &process) == CLAP_PROCESS_ERROR)
        stereoOut.clear (0, numFrames);

    // The time at the end of this block: 480 frames from sample 480 at 48 kHz give 0.02 s. It is
    // stored before the services run, because a timer registered during them counts from it.
    renderedSeconds = (double) (t.samples + numFrames) / sampleRate;
    serviceMainThread (renderedSeconds);
}

void ClapRenderPlugin::serviceMainThread (double now)
{
    if (callbackRequested)
    {
        // Cleared before the call, so that a request made inside on_main_thread is kept for the
        // next block.
        callbackRequested = false;
        plugin->on_main_thread (plugin);
    }

    // Timers follow the rendered time, so a render runs the same however fast it goes.
    // By index: a timer callback may register or unregister timers.
    for (size_t i = 0; i < timers.size() && timerSupport != nullptr; ++i)
    {
        if (now < timers[i].dueSeconds)
            continue;

        // Rescheduled before the callback, which may change the list and leave index i on another
        // timer. Counting from now means at most one call per timer and block: a 5 ms timer with
        // 20 ms blocks fires once per block, with no backlog.
        timers[i].dueSeconds = now + timers[i].periodMs / 1000.0;
        timerSupport->on_timer (plugin, timers[i].id);
    }
}

// Processing has to stop before the plug-in is deactivated. Each flag guards its own step, so this
// also cleans up after a half-finished prepare and does nothing when called again.
void ClapRenderPlugin::release()
{
    if (processing)
        plugin->stop_processing (plugin);
    if (active)
        plugin->deactivate (plugin);

    processing = active = false;
}

} // namespace mivex::render
