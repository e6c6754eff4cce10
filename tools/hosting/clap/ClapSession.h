#pragma once

#include "formats/clap/ClapInterface.h"
#include "hosting/PluginSession.h"
#include "hosting/clap/ClapEvents.h"
#include "hosting/clap/ClapHost.h"

namespace mivex::hosting
{

/** One CLAP plug-in instance made through the factory, with a host object of its own.
    Beside the format-neutral calls it hands out the plug-in and its extensions, so that a test
    can drive the CLAP interface itself. */
class ClapSession : public PluginSession
{
public:
    ClapSession (const clap_plugin_factory_t& factory, const std::string& pluginId, ClapHost::Options hostOptions = {});
    ~ClapSession() override;

    /** The plug-in was created and initialised. */
    bool isValid() const noexcept { return clapPlugin != nullptr; }

    int parameterCount() const override { return (int) parameters.size(); }
    std::string parameterName (int index) const override;
    float getParameter (int index) const override;
    void setParameter (int index, float normalisedValue) override;

    bool prepare (double sampleRate, int maxBlockSize, std::string& error) override;
    void process (const ProcessBlock& block) override;

    /** Also runs an open editor's descriptors; while it is open the timers follow the wall clock
        as well as the rendered time, so that it draws without rendering. */
    void idle() override;

    /** Needs a host made with Options::editorSupport (ClapModule::createSession gives one). */
    bool openEditor (unsigned long parentWindow, std::string& error) override;
    void closeEditor() override;
    void release() override;

    std::vector<uint8_t> saveState() override;
    bool loadState (const std::vector<uint8_t>& state, std::string& error) override;

    //==============================================================================
    const clap_plugin_t* plugin() const noexcept { return clapPlugin; }
    const clap_plugin_params_t* params() const noexcept { return paramsExtension; }
    const clap_plugin_state_t* state() const noexcept { return stateExtension; }
    ClapHost& host() noexcept { return clapHost; }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (clapPlugin->get_extension (clapPlugin, id));
    }

    /** The parameter's CLAP id by its name, or CLAP_INVALID_ID. */
    clap_id idOf (const std::string& name) const;

private:
    void readPluginInfo();

    /** The plug-in's output events of a block or flush: its parameter edits and gestures are
        written as notices, everything else (MIDI) is dropped. */
    clap_output_events_t recordingOutputEvents();
    void noticeOutputEvent (const clap_event_header_t& event);

    ClapHost clapHost;
    const clap_plugin_t* clapPlugin = nullptr;
    const clap_plugin_params_t* paramsExtension = nullptr;
    const clap_plugin_state_t* stateExtension = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;
    const clap_plugin_gui_t* gui = nullptr;                     // while the editor is open
    const clap_plugin_posix_fd_support_t* fdSupport = nullptr;
    double editorOpenedAt = 0.0;                                // host clock, wall seconds, at open

    std::vector<clap_param_info_t> parameters;
    ClapEventList pending;   // parameter changes for the next block, then that block's events
    int64_t steadyTime = 0;
    double sampleRate = 48000.0;
    bool active = false, processing = false;
};

} // namespace mivex::hosting
