// The C side of the CLAP deliverable: the entry record, the factory with its one plug-in, and
// the function-pointer tables of the plug-in object and its extensions. Each entry point
// finds the adapter behind the plug-in pointer and forwards to one of its methods.

#include "formats/clap/ClapAdapter.h"
#include "formats/clap/ClapGuiExtension.h"

#include <cstring>

namespace
{
using mivex::clap::ClapAdapter;

// The identity comes from the plug-in's build definitions (JucePlugin_*), the same ones the
// VST2 and AAX deliverables carry: the bundle ID is the CLAP id.
const char* const pluginId = JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier);

// The list ends with a null pointer, which is how the host finds its length. A synth is listed as
// an instrument even if it is also marked as a MIDI effect, because that test comes first.
const char* const pluginFeatures[] = {
    JucePlugin_IsSynth ? "instrument" : (JucePlugin_IsMidiEffect ? "note-effect" : "audio-effect"),
    nullptr,
};

// The fields are filled by position, so their order must stay that of CLAP's struct. The host gets
// a pointer to this object, which therefore has to be static.
const clap_plugin_descriptor_t descriptor = {
    CLAP_VERSION_INIT,
    pluginId,
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    JucePlugin_ManufacturerWebsite,
    "",
    "",
    JucePlugin_VersionString,
    JucePlugin_Desc,
    pluginFeatures,
};

// Reads plugin_data without a check, so the pointer must be one that factoryCreatePlugin returned
// and pluginDestroy has not yet deleted.
ClapAdapter& adapter (const clap_plugin_t* plugin) { return ClapAdapter::of (plugin); }

//==============================================================================
// Audio ports

uint32_t CLAP_ABI audioPortsCount (const clap_plugin_t* plugin, bool isInput)
{
    return adapter (plugin).audioPortCount (isInput);
}

bool CLAP_ABI audioPortsGet (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    // The null test comes first and short-circuits, so the adapter can take a reference. The other
    // entry points with a required output struct follow the same pattern.
    return info != nullptr && adapter (plugin).audioPortInfo (index, isInput, *info);
}

// Extension tables hold no instance data; the plug-in pointer in each call selects the adapter, so
// all instances share them.
const clap_plugin_audio_ports_t audioPortsExtension = { audioPortsCount, audioPortsGet };

//==============================================================================
// Audio ports configurations

uint32_t CLAP_ABI portsConfigCount (const clap_plugin_t* plugin)
{
    return adapter (plugin).audioPortsConfigCount();
}

bool CLAP_ABI portsConfigGet (const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config)
{
    return config != nullptr && adapter (plugin).audioPortsConfigInfo (index, *config);
}

bool CLAP_ABI portsConfigSelect (const clap_plugin_t* plugin, clap_id configId)
{
    // The adapter refuses this while active, so a host has to deactivate before it switches
    // between stereo and mono.
    return adapter (plugin).selectAudioPortsConfig (configId);
}

const clap_plugin_audio_ports_config_t audioPortsConfigExtension = { portsConfigCount, portsConfigGet, portsConfigSelect };

//==============================================================================
// Note ports

uint32_t CLAP_ABI notePortsCount (const clap_plugin_t* plugin, bool isInput)
{
    return adapter (plugin).notePortCount (isInput);
}

bool CLAP_ABI notePortsGet (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_note_port_info_t* info)
{
    return info != nullptr && adapter (plugin).notePortInfo (index, isInput, *info);
}

const clap_plugin_note_ports_t notePortsExtension = { notePortsCount, notePortsGet };

//==============================================================================
// Parameters

uint32_t CLAP_ABI paramsCount (const clap_plugin_t* plugin)
{
    return adapter (plugin).paramCount();
}

bool CLAP_ABI paramsGetInfo (const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info)
{
    return info != nullptr && adapter (plugin).paramInfo (index, *info);
}

bool CLAP_ABI paramsGetValue (const clap_plugin_t* plugin, clap_id id, double* value)
{
    return value != nullptr && adapter (plugin).paramValue (id, *value);
}

bool CLAP_ABI paramsValueToText (const clap_plugin_t* plugin, clap_id id, double value, char* buffer, uint32_t capacity)
{
    // Buffer and capacity go on as they are; unlike the value pointers in this group, the buffer
    // is not tested here.
    return adapter (plugin).paramValueToText (id, value, buffer, capacity);
}

bool CLAP_ABI paramsTextToValue (const clap_plugin_t* plugin, clap_id id, const char* text, double* value)
{
    return value != nullptr && adapter (plugin).paramTextToValue (id, text, *value);
}

void CLAP_ABI paramsFlush (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out)
{
    // Either list may be null as far as this call goes: the adapter tests the input list itself
    // and hands the output list to its change queue.
    adapter (plugin).paramsFlush (in, out);
}

// Filled by position like the other tables: swapping two entries of the same signature would
// compile and misroute calls.
const clap_plugin_params_t paramsExtension = {
    paramsCount, paramsGetInfo, paramsGetValue, paramsValueToText, paramsTextToValue, paramsFlush,
};

//==============================================================================
// State

bool CLAP_ABI stateSave (const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
    // False covers both a missing stream and a write that the host did not complete.
    return stream != nullptr && adapter (plugin).saveState (*stream);
}

bool CLAP_ABI stateLoad (const clap_plugin_t* plugin, const clap_istream_t* stream)
{
    return stream != nullptr && adapter (plugin).loadState (*stream);
}

const clap_plugin_state_t stateExtension = { stateSave, stateLoad };

//==============================================================================
// Timer support

void CLAP_ABI timerTick (const clap_plugin_t* plugin, clap_id timerId)
{
    // The id is passed along because the adapter acts only on the timer that it registered itself.
    adapter (plugin).onTimer (timerId);
}

const clap_plugin_timer_support_t timerExtension = { timerTick };

//==============================================================================
// Render mode

bool CLAP_ABI renderHasHardRealtimeRequirement (const clap_plugin_t*)
{
    // False tells the host that it may render faster or slower than real time, which fits
    // renderSet accepting the offline mode.
    return false;
}

bool CLAP_ABI renderSet (const clap_plugin_t* plugin, clap_plugin_render_mode mode)
{
    return adapter (plugin).setRenderMode (mode);
}

const clap_plugin_render_t renderExtension = { renderHasHardRealtimeRequirement, renderSet };

//==============================================================================
// The plug-in object

bool CLAP_ABI pluginInit (const clap_plugin_t* plugin)
{
    // The processor is created here and not in the factory, so a false result leaves an adapter
    // that the host still has to destroy.
    return adapter (plugin).init();
}

void CLAP_ABI pluginDestroy (const clap_plugin_t* plugin)
{
    // The C object lives inside the adapter, so the host's pointer is dead after this line. The
    // destructor also copes with a plug-in that is still active or whose init failed.
    delete &adapter (plugin);
}

bool CLAP_ABI pluginActivate (const clap_plugin_t* plugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    return adapter (plugin).activate (sampleRate, minFrames, maxFrames);
}

void CLAP_ABI pluginDeactivate (const clap_plugin_t* plugin)
{
    adapter (plugin).deactivate();
}

bool CLAP_ABI pluginStartProcessing (const clap_plugin_t* plugin)
{
    return adapter (plugin).startProcessing();
}

void CLAP_ABI pluginStopProcessing (const clap_plugin_t* plugin)
{
    adapter (plugin).stopProcessing();
}

void CLAP_ABI pluginReset (const clap_plugin_t* plugin)
{
    adapter (plugin).reset();
}

clap_process_status CLAP_ABI pluginProcess (const clap_plugin_t* plugin, const clap_process_t* process)
{
    // Without a process struct there is no output to clear, so an error is the only answer.
    return process != nullptr ? adapter (plugin).process (*process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_ABI pluginGetExtension (const clap_plugin_t*, const char* id)
{
    // Compared first, because strcmp must not be given a null pointer.
    if (id == nullptr)                                   return nullptr;
    // Ids are compared by content, as the host's strings live at other addresses than ours. The
    // plug-in pointer is not used, so the answer is the same for every instance and also before
    // init. A new extension needs its table and a line here, or hosts will not find it.
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)        return &audioPortsExtension;
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS_CONFIG) == 0) return &audioPortsConfigExtension;
    if (std::strcmp (id, CLAP_EXT_NOTE_PORTS) == 0)         return &notePortsExtension;
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)             return &paramsExtension;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)              return &stateExtension;
    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)      return &timerExtension;
    if (std::strcmp (id, CLAP_EXT_RENDER) == 0)             return &renderExtension;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)                return mivex::clap::guiExtensionTable();
    if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)   return mivex::clap::posixFdExtensionTable();
    return nullptr;
}

void CLAP_ABI pluginOnMainThread (const clap_plugin_t* plugin)
{
    adapter (plugin).onMainThread();
}

// A template only: each adapter copies it and sets plugin_data in its own copy. The host gets the
// copy, so this object can stay const and shared.
const clap_plugin_t pluginInterface = {
    &descriptor,
    nullptr, // plugin_data: the adapter, set when it is created
    pluginInit,
    pluginDestroy,
    pluginActivate,
    pluginDeactivate,
    pluginStartProcessing,
    pluginStopProcessing,
    pluginReset,
    pluginProcess,
    pluginGetExtension,
    pluginOnMainThread,
};

//==============================================================================
// Factory and entry

uint32_t CLAP_ABI factoryPluginCount (const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* CLAP_ABI factoryDescriptor (const clap_plugin_factory_t*, uint32_t index)
{
    // Index 0 is the only valid one, in step with the count of 1 above.
    return index == 0 ? &descriptor : nullptr;
}

const clap_plugin_t* CLAP_ABI factoryCreatePlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
{
    // The null tests stand first because the later ones read through both pointers. A host with an
    // incompatible CLAP version or another plug-in's id gets null, and nothing is allocated.
    if (host == nullptr || id == nullptr || ! clap_version_is_compatible (host->clap_version) || std::strcmp (id, pluginId) != 0)
        return nullptr;

    // Ownership passes to the host through the C object inside the adapter; pluginDestroy is the
    // matching delete. The factory function is only stored here and runs in pluginInit.
    return (new ClapAdapter (host, pluginInterface, createPluginFilter))->cPlugin();
}

const clap_plugin_factory_t pluginFactory = { factoryPluginCount, factoryDescriptor, factoryCreatePlugin };

// There is nothing to set up for the whole library: each adapter takes JUCE's runtime in init and
// gives it back in its destructor. For the same reason entryDeinit is empty.
bool CLAP_ABI entryInit (const char*)
{
    return true;
}

void CLAP_ABI entryDeinit() {}

const void* CLAP_ABI entryGetFactory (const char* factoryId)
{
    // Any other factory id gets null, so the host learns that only plug-in creation is offered.
    return factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0 ? &pluginFactory : nullptr;
}

} // namespace

// The host looks this symbol up by name. The extern "C" keeps the name unmangled and also gives
// the const object external linkage, which a const at namespace scope would otherwise lack.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {
    CLAP_VERSION_INIT,
    entryInit,
    entryDeinit,
    entryGetFactory,
};
