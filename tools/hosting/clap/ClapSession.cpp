/*
 * Drives one CLAP plug-in instance through its life: create and init in the constructor, prepare,
 * blocks of audio, release, destroy. Parameter changes made while active wait in a pending event
 * list that the next process call hands over, and the plug-in's own edits come back through an
 * output list that turns them into notices. The count of rendered frames serves as the clock for
 * the host's timers, which idle runs; an open editor adds the wall clock. Parameter indices are
 * positions in the list read at construction, and callers must keep them below parameterCount().
 */
#include "hosting/clap/ClapSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace mivex::hosting
{
namespace
{
    // Switches and choices travel as their step, everything else in the parameter's own range.
    double toPlain (const clap_param_info_t& info, float normalised)
    {
        // Input outside 0 to 1 is clamped first. In a range of -24 to 24, 0.75 gives 12; a stepped
        // parameter from 0 to 3 at 0.5 gives 1.5, which rounds to step 2.
        const double plain = info.min_value + std::clamp ((double) normalised, 0.0, 1.0) * (info.max_value - info.min_value);
        return (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::round (plain) : plain;
    }

    float toNormalised (const clap_param_info_t& info, double plain)
    {
        const double span = info.max_value - info.min_value;
        // A parameter whose minimum equals its maximum reads as 0 instead of dividing by zero.
        return span > 0.0 ? (float) ((plain - info.min_value) / span) : 0.0f;
    }

    double wallSeconds()
    {
        // The steady clock does not jump when the system time is set; its starting point is
        // arbitrary, so only differences between two readings mean anything.
        return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }
}

ClapSession::ClapSession (const clap_plugin_factory_t& factory, const std::string& pluginId, ClapHost::Options hostOptions)
    : clapHost (std::move (hostOptions))
{
    // Connected before create_plugin, so that requests the plug-in makes during creation and init
    // are noted too.
    clapHost.notices = &notices;
    clapPlugin = factory.create_plugin (&factory, clapHost.get(), pluginId.c_str());
    if (clapPlugin == nullptr)
        return;

    if (! clapPlugin->init (clapPlugin))
    {
        // A plug-in whose init failed must still be destroyed; the null pointer then makes
        // isValid() false and the destructor do nothing.
        clapPlugin->destroy (clapPlugin);
        clapPlugin = nullptr;
        return;
    }

    // CLAP allows extensions to be queried only once init has run. Each of these may be null, and
    // the methods that use them check for that.
    paramsExtension = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    stateExtension = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    timerSupport = extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);

    for (uint32_t i = 0; paramsExtension != nullptr && i < paramsExtension->count (clapPlugin); ++i)
    {
        clap_param_info_t info {};
        // An entry the plug-in refuses to describe is left out, so from there on an index here is
        // lower than the plug-in's own. Events therefore name parameters by id, not by index.
        if (paramsExtension->get_info (clapPlugin, i, &info))
            parameters.push_back (info);
    }

    readPluginInfo();
}

ClapSession::~ClapSession()
{
    if (clapPlugin == nullptr)
        return;

    // The editor goes first, then processing and activation end, as CLAP wants before destroy. The
    // plug-in may still call its host during all this; clapHost is a member and outlives this
    // body.
    closeEditor();
    release();
    clapPlugin->destroy (clapPlugin);
}

void ClapSession::readPluginInfo()
{
    pluginInfo.format = "CLAP";

    if (const auto* d = clapPlugin->desc)
    {
        pluginInfo.name = d->name != nullptr ? d->name : "";
        pluginInfo.vendor = d->vendor != nullptr ? d->vendor : "";
        pluginInfo.version = d->version != nullptr ? d->version : "";
        pluginInfo.id = d->id != nullptr ? d->id : "";

        // The feature list ends with a null pointer. Its first non-empty entry becomes the
        // category, while "instrument" counts at any position.
        for (auto* feature = d->features; feature != nullptr && *feature != nullptr; ++feature)
        {
            if (pluginInfo.category.empty())
                pluginInfo.category = *feature;
            pluginInfo.isInstrument = pluginInfo.isInstrument || std::strcmp (*feature, "instrument") == 0;
        }
    }

    if (const auto* ports = extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS))
    {
        for (const bool isInput : { true, false })
            for (uint32_t i = 0; i < ports->count (clapPlugin, isInput); ++i)
            {
                clap_audio_port_info_t port {};
                // Channels are summed over all ports of a direction: two stereo inputs add 4 to
                // numInputs.
                if (ports->get (clapPlugin, i, isInput, &port))
                    (isInput ? pluginInfo.numInputs : pluginInfo.numOutputs) += (int) port.channel_count;
            }
    }

    if (const auto* notes = extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS))
    {
        pluginInfo.acceptsMidi = notes->count (clapPlugin, true) > 0;
        pluginInfo.producesMidi = notes->count (clapPlugin, false) > 0;
    }
}

std::string ClapSession::parameterName (int index) const
{
    return parameters[(size_t) index].name;
}

clap_id ClapSession::idOf (const std::string& name) const
{
    // The first match wins if two parameters share a name.
    for (const auto& info : parameters)
        if (name == info.name)
            return info.id;
    return CLAP_INVALID_ID;
}

float ClapSession::getParameter (int index) const
{
    const auto& info = parameters[(size_t) index];
    double value = 0.0;
    // -1 lies outside the normalised range and marks a value that could not be read. Values are
    // asked for anew on each call, so a loaded state or an edit in the editor shows without a
    // refresh.
    if (paramsExtension == nullptr || ! paramsExtension->get_value (clapPlugin, info.id, &value))
        return -1.0f;
    return toNormalised (info, value);
}

void ClapSession::setParameter (int index, float normalisedValue)
{
    const auto& info = parameters[(size_t) index];

    if (active || paramsExtension == nullptr)
    {
        // Time 0 puts the change at the start of the next block. The cookie is the plug-in's own,
        // from its parameter info, and goes back with the value so that it can find the parameter
        // quickly.
        pending.paramValue (0, info.id, toPlain (info, normalisedValue), info.cookie);
        return;
    }

    // Before activation the value goes in through flush, as a host sets up a new instance.
    ClapEventList change;
    change.paramValue (0, info.id, toPlain (info, normalisedValue), info.cookie);
    // Flush may push output events, so it gets the same recording list as process.
    const auto out = recordingOutputEvents();
    paramsExtension->flush (clapPlugin, change.input(), &out);
}

bool ClapSession::prepare (double newSampleRate, int maxBlockSize, std::string& error)
{
    // Kept for idle, which divides the rendered frames by it.
    sampleRate = newSampleRate;

    // These sessions render as fast as the machine goes, never at a device's pace.
    if (const auto* render = extension<clap_plugin_render_t> (CLAP_EXT_RENDER))
        render->set (clapPlugin, CLAP_RENDER_OFFLINE);

    // Blocks may have any length from 1 to maxBlockSize frames. CLAP activates only an inactive
    // plug-in, so a second prepare needs release() in between.
    if (! clapPlugin->activate (clapPlugin, sampleRate, 1, (uint32_t) maxBlockSize))
    {
        error = "the plug-in refused to activate";
        return false;
    }

    // Set before start_processing, so that after a refusal there release() still deactivates the
    // plug-in.
    active = true;
    processing = clapPlugin->start_processing (clapPlugin);
    if (! processing)
    {
        error = "the plug-in refused to start processing";
        return false;
    }

    return true;
}

void ClapSession::process (const ProcessBlock& block)
{
    // Parameter changes first, at the block's start, then the notes and messages in time order.
    for (const auto& e : block.events)
        pending.add (e);

    // Lives on the stack until the process call is over, because process.transport points to it.
    clap_event_transport_t transport {};
    if (block.transport != nullptr)
        transport = clapTransportOf (*block.transport);

    clap_audio_buffer_t output {};
    output.data32 = const_cast<float**> (block.outputs);
    output.channel_count = (uint32_t) block.numOutputs;

    clap_audio_buffer_t input {};
    input.data32 = const_cast<float**> (block.inputs);
    input.channel_count = (uint32_t) block.numInputs;

    const auto out = recordingOutputEvents();

    clap_process_t process {};
    process.steady_time = steadyTime;
    process.frames_count = (uint32_t) block.numFrames;
    // Null tells the plug-in that there is no transport, which differs from one that is stopped.
    process.transport = block.transport != nullptr ? &transport : nullptr;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    // All channels travel as a single port each way; without input channels no input port is
    // passed at all.
    process.audio_inputs = block.numInputs > 0 ? &input : nullptr;
    process.audio_inputs_count = block.numInputs > 0 ? 1 : 0;
    process.in_events = pending.input();
    process.out_events = &out;

    // After an error the output buffers may hold anything, so they are silenced. The other status
    // codes are not acted on: the plug-in is called for each block, even if it says it could
    // sleep.
    if (clapPlugin->process (clapPlugin, &process) == CLAP_PROCESS_ERROR)
        for (int ch = 0; ch < block.numOutputs; ++ch)
            std::fill (block.outputs[ch], block.outputs[ch] + block.numFrames, 0.0f);

    // Time moves on after a failed block too, which keeps the steady time and the timers in step
    // with the frames asked for.
    steadyTime += block.numFrames;
    // Only now may the events go, since the plug-in reads them through in_events during the call.
    pending.clear();
}

clap_output_events_t ClapSession::recordingOutputEvents()
{
    // The list carries this session in ctx, as a captureless lambda has no other way to reach it.
    clap_output_events_t list {};
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event)
    {
        if (event != nullptr)
            static_cast<ClapSession*> (l->ctx)->noticeOutputEvent (*event);
        // True also for events that are dropped; false would tell the plug-in that the list is
        // full.
        return true;
    };
    return list;
}

void ClapSession::noticeOutputEvent (const clap_event_header_t& event)
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    const char* kind = nullptr;
    clap_id id = CLAP_INVALID_ID;
    // The size is checked before the cast, so that a short event is not read past its end. The
    // cast itself works because CLAP event structs begin with the header.
    if (event.type == CLAP_EVENT_PARAM_VALUE && event.size >= sizeof (clap_event_param_value_t))
    {
        kind = "param_value";
        id = reinterpret_cast<const clap_event_param_value_t&> (event).param_id;
    }
    else if ((event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event.type == CLAP_EVENT_PARAM_GESTURE_END)
             && event.size >= sizeof (clap_event_param_gesture_t))
    {
        kind = event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? "param_gesture_begin" : "param_gesture_end";
        id = reinterpret_cast<const clap_event_param_gesture_t&> (event).param_id;
    }

    if (kind == nullptr)
        return;

    const auto found = std::find_if (parameters.begin(), parameters.end(), [id] (const clap_param_info_t& p) { return p.id == id; });
    // The notice names the index, not the id: with ids 100 and 200, a value for 200 gives
    // "param_value 1". An unknown id gives -1.
    notices.push_back (std::string (kind) + " " + std::to_string (found != parameters.end() ? found - parameters.begin() : -1));
}

void ClapSession::idle()
{
    // Main-thread work follows the rendered time, and an open editor's the wall clock too.
    double now = (double) steadyTime / sampleRate;

    if (gui != nullptr)
    {
        // The later of the two clocks counts, so timers run on in real time while nothing is
        // rendered, and follow the rendering when that is ahead.
        now = std::max (now, wallSeconds() - editorOpenedAt);
        clapHost.serviceDescriptors (*clapPlugin, fdSupport);
    }

    clapHost.serviceMainThread (*clapPlugin, timerSupport, now);
}

bool ClapSession::openEditor (unsigned long parentWindow, std::string& error)
{
    if (gui != nullptr)
    {
        error = "the editor is open already";
        return false;
    }

    const auto* extension = this->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    // False asks for an embedded window, not a floating one, here and in create.
    if (extension == nullptr || ! extension->is_api_supported (clapPlugin, CLAP_WINDOW_API_X11, false))
    {
        error = "the plug-in has no embedded X11 editor for this host";
        return false;
    }

    if (! extension->create (clapPlugin, CLAP_WINDOW_API_X11, false))
    {
        error = "the plug-in made no editor";
        return false;
    }

    // Set before the steps that can still fail, because closeEditor does nothing while gui is
    // null.
    gui = extension;
    fdSupport = this->extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    // Shifted by the time already rendered, so that timers do not jump at opening: opened at wall
    // second 1000 with 2 s rendered, this is 998, and at 1003 idle gets 5 s.
    editorOpenedAt = wallSeconds() - (double) steadyTime / sampleRate;
    gui->set_scale (clapPlugin, 1.0);   // may be refused on X11

    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = (clap_xwnd) parentWindow;

    if (! gui->set_parent (clapPlugin, &window) || ! gui->show (clapPlugin))
    {
        closeEditor();
        error = "the editor did not go into the host's window";
        return false;
    }

    return true;
}

void ClapSession::closeEditor()
{
    if (gui == nullptr)
        return;

    // Clearing gui afterwards makes a second call harmless, such as the destructor's, and takes
    // idle back to rendered time alone.
    gui->hide (clapPlugin);
    gui->destroy (clapPlugin);
    gui = nullptr;
    fdSupport = nullptr;
}

void ClapSession::release()
{
    // Processing must stop before deactivation. Each flag is checked by itself because prepare can
    // fail between the two, and clearing them makes a repeated release do nothing and sends
    // setParameter through flush again.
    if (processing)
        clapPlugin->stop_processing (clapPlugin);
    if (active)
        clapPlugin->deactivate (clapPlugin);

    processing = active = false;
}

std::vector<uint8_t> ClapSession::saveState()
{
    ClapMemoryOutStream stream;
    // An empty result stands for a missing extension or a failed save; there is no error text to
    // tell them apart.
    if (stateExtension == nullptr || ! stateExtension->save (clapPlugin, stream.get()))
        return {};
    return stream.data;
}

bool ClapSession::loadState (const std::vector<uint8_t>& bytes, std::string& error)
{
    if (stateExtension == nullptr)
    {
        error = "the plug-in has no state extension";
        return false;
    }

    ClapMemoryInStream stream (bytes);
    if (! stateExtension->load (clapPlugin, stream.get()))
    {
        error = "the plug-in refused the state";
        return false;
    }
    return true;
}

} // namespace mivex::hosting
