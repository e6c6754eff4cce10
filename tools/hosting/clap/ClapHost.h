#pragma once

#include "formats/clap/ClapGuiInterface.h"
#include "formats/clap/ClapInterface.h"

#include <string>
#include <utility>
#include <vector>

namespace mivex::hosting
{

/** The host object a CLAP plug-in talks to: the params, state, timer-support, thread-check and
    log extensions (and, for an editor, gui and posix-fd-support), each recording what the
    plug-in asked of it. Timers run by the time a session
    has rendered, so a render runs the same however fast it goes.

    Threads: one thread drives the plug-in and is both its main and its audio thread. */
class ClapHost
{
public:
    struct Options
    {
        std::string name = "MIVEX host";
        bool timerSupport = true;
        bool printWarnings = false;   // plug-in log messages of warning level and up to stderr
        bool editorSupport = false;   // the gui and posix-fd-support extensions an editor needs
    };

    ClapHost();
    explicit ClapHost (Options options);

    ClapHost (const ClapHost&) = delete;
    ClapHost& operator= (const ClapHost&) = delete;

    const clap_host_t* get() const noexcept { return &host; }

    struct Timer
    {
        clap_id id;
        uint32_t periodMs;
        double dueSeconds;
    };

    /** Runs the callback the plug-in asked for and the timers due at `now` (rendered seconds). */
    void serviceMainThread (const clap_plugin_t& plugin, const clap_plugin_timer_support_t* timerSupport, double now);

    /** Hands the plug-in every registered descriptor that is ready, without waiting. */
    void serviceDescriptors (const clap_plugin_t& plugin, const clap_plugin_posix_fd_support_t* fdSupport);

    /** Where every request below is also written as a line ("rescan values", "request_flush",
        "request_restart", "request_process", "request_callback", "mark_dirty"), when set. */
    std::vector<std::string>* notices = nullptr;

    // What the plug-in asked for.
    int flushRequests = 0;
    int rescans = 0;
    uint32_t lastRescanFlags = 0;
    int callbackRequests = 0;
    bool callbackPending = false;
    std::vector<Timer> timers;
    std::vector<std::string> logMessages;
    std::vector<std::pair<int, clap_posix_fd_flags_t>> descriptors;   // registered through posix-fd-support
    int resizeRequests = 0;

private:
    static ClapHost& of (const clap_host_t* h) { return *static_cast<ClapHost*> (h->host_data); }
    void notice (std::string line) { if (notices != nullptr) notices->push_back (std::move (line)); }

    Options options;
    double renderedSeconds = 0.0;

    clap_host_t host {};
    clap_host_params_t params {};
    clap_host_timer_support_t timerExtension {};
    clap_host_state_t state {};
    clap_host_thread_check_t threadCheck {};
    clap_host_log_t log {};
    clap_host_gui_t gui {};
    clap_host_posix_fd_support_t posixFd {};
};

} // namespace mivex::hosting
