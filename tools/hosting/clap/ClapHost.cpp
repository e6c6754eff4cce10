/*
 * Fills in the tables of C function pointers through which a CLAP plug-in calls its host, and
 * later delivers what the plug-in asked for. The callbacks are captureless lambdas that find their
 * ClapHost through host_data; they mostly count, note or list a request and return at once. The
 * two service methods act on what was recorded when the thread that drives the plug-in calls them:
 * one runs the pending callback and the due timers, the other polls the registered descriptors.
 * The lists they share have no lock, so callbacks and service calls must stay on one thread.
 */
#include "hosting/clap/ClapHost.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include <poll.h>

namespace mivex::hosting
{

namespace
{
    /** Erases the entries that match; whether there was one (what an unregister call answers). */
    template <typename Entry, typename Matches>
    bool eraseMatching (std::vector<Entry>& entries, Matches matches)
    {
        // The kept entries stay in their order, which register_timer relies on: it takes the last
        // timer's id as the highest.
        const auto before = entries.size();
        entries.erase (std::remove_if (entries.begin(), entries.end(), matches), entries.end());
        return entries.size() != before;
    }
}

// Delegates, so that the tables are filled in one place.
ClapHost::ClapHost() : ClapHost (Options {}) {}

ClapHost::ClapHost (Options hostOptions) : options (std::move (hostOptions))
{
    host.clap_version = CLAP_VERSION_INIT;
    // The table holds this object's address and, through name, a pointer into options, so the host
    // must stay where it is and options.name unchanged while a plug-in uses it.
    host.host_data = this;
    host.name = options.name.c_str();
    host.vendor = "Zentavo";
    host.url = "";
    host.version = "1.0.0";

    // The pointers handed out are to members and live as long as this host. An extension switched
    // off in the options is answered with null, just like an unknown one.
    host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
    {
        auto& self = of (h);
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)       return &self.params;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0)        return &self.state;
        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0) return &self.threadCheck;
        if (std::strcmp (id, CLAP_EXT_LOG) == 0)          return &self.log;
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0 && self.options.timerSupport) return &self.timerExtension;
        if (std::strcmp (id, CLAP_EXT_GUI) == 0 && self.options.editorSupport) return &self.gui;
        if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0 && self.options.editorSupport) return &self.posixFd;
        return nullptr;
    };
    host.request_restart = [] (const clap_host_t* h) { of (h).notice ("request_restart"); };
    host.request_process = [] (const clap_host_t* h) { of (h).notice ("request_process"); };
    host.request_callback = [] (const clap_host_t* h)
    {
        // The request is only marked here; several before the next serviceMainThread lead to one
        // on_main_thread call, while callbackRequests counts each of them.
        of (h).notice ("request_callback");
        ++of (h).callbackRequests;
        of (h).callbackPending = true;
    };

    // Values are read from the plug-in when needed: a rescan or flush is only counted.
    params.rescan = [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        // VALUES and TEXT together give the line "rescan values text". A flag that has no word
        // here still reaches lastRescanFlags, which holds the flags of the latest call and does
        // not add them up.
        std::string what;
        for (const auto& [flag, word] : { std::pair<uint32_t, const char*> { CLAP_PARAM_RESCAN_VALUES, " values" },
                                          { CLAP_PARAM_RESCAN_TEXT, " text" }, { CLAP_PARAM_RESCAN_INFO, " info" },
                                          { CLAP_PARAM_RESCAN_ALL, " all" } })
            if ((flags & flag) != 0)
                what += word;
        of (h).notice ("rescan" + what);
        ++of (h).rescans;
        of (h).lastRescanFlags = flags;
    };
    params.clear = [] (const clap_host_t*, clap_id, clap_param_clear_flags) {};
    params.request_flush = [] (const clap_host_t* h)
    {
        of (h).notice ("request_flush");
        ++of (h).flushRequests;
    };

    // Ids start at 1 and go one above the last in the list, so registered timers never share one:
    // with 1 and 3 left, the next is 4. The first tick is due a period after the time last
    // serviced: 30 ms registered at 2.0 s is due at 2.03 s.
    timerExtension.register_timer = [] (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        auto& self = of (h);
        if (id == nullptr)
            return false;

        *id = self.timers.empty() ? 1 : self.timers.back().id + 1;
        self.timers.push_back ({ *id, period, self.renderedSeconds + period / 1000.0 });
        return true;
    };
    timerExtension.unregister_timer = [] (const clap_host_t* h, clap_id id)
    {
        return eraseMatching (of (h).timers, [id] (const Timer& t) { return t.id == id; });
    };

    state.mark_dirty = [] (const clap_host_t* h) { of (h).notice ("mark_dirty"); };

    // The editor lives in the host's window at the size the plug-in gives it.
    gui.resize_hints_changed = [] (const clap_host_t*) {};
    // Agrees to any size but only counts the request; no window is touched here.
    gui.request_resize = [] (const clap_host_t* h, uint32_t, uint32_t) { ++of (h).resizeRequests; return true; };
    gui.request_show = [] (const clap_host_t*) { return false; };
    gui.request_hide = [] (const clap_host_t*) { return false; };
    gui.closed = [] (const clap_host_t*, bool) {};

    // A descriptor is listed once at most: a second registration is refused, and new flags go in
    // through modify_fd.
    posixFd.register_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& registered = of (h).descriptors;
        for (const auto& d : registered)
            if (d.first == fd)
                return false;
        registered.emplace_back (fd, flags);
        return true;
    };
    posixFd.modify_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        for (auto& d : of (h).descriptors)
            if (d.first == fd)
            {
                d.second = flags;
                return true;
            }
        return false;
    };
    posixFd.unregister_fd = [] (const clap_host_t* h, int fd)
    {
        return eraseMatching (of (h).descriptors, [fd] (const auto& d) { return d.first == fd; });
    };

    threadCheck.is_main_thread = [] (const clap_host_t*) { return true; };
    threadCheck.is_audio_thread = [] (const clap_host_t*) { return true; };

    log.log = [] (const clap_host_t* h, clap_log_severity severity, const char* message)
    {
        auto& self = of (h);
        if (message == nullptr)
            return;

        // Messages of every severity are kept, as copies, since the plug-in's text need not
        // outlive the call; the option below affects printing only.
        self.logMessages.emplace_back (message);
        if (self.options.printWarnings && severity >= CLAP_LOG_WARNING)
            std::cerr << "plug-in: " << message << "\n";
    };
}

void ClapHost::serviceMainThread (const clap_plugin_t& plugin, const clap_plugin_timer_support_t* timerSupport, double now)
{
    // Set first, so that a timer registered from inside the calls below counts its period from
    // this moment.
    renderedSeconds = now;

    if (callbackPending)
    {
        // Cleared before the call: a request made inside on_main_thread then stays pending for the
        // next service instead of being wiped.
        callbackPending = false;
        plugin.on_main_thread (&plugin);
    }

    // By index: a timer callback may register or unregister timers.
    for (size_t i = 0; i < timers.size() && timerSupport != nullptr; ++i)
    {
        if (now < timers[i].dueSeconds)
            continue;

        // The next tick counts from now, so late ones are not made up: a 10 ms timer due at 1.00 s
        // and served at 1.05 s runs once and is next due at 1.06 s. A period of 0 counts as 1 ms.
        // This is written before on_timer because that call may change the list.
        timers[i].dueSeconds = now + std::max (1u, timers[i].periodMs) / 1000.0;
        timerSupport->on_timer (&plugin, timers[i].id);
    }
}

void ClapHost::serviceDescriptors (const clap_plugin_t& plugin, const clap_plugin_posix_fd_support_t* fdSupport)
{
    if (fdSupport == nullptr || descriptors.empty())
        return;

    std::vector<pollfd> ready;
    for (const auto& [fd, flags] : descriptors)
        ready.push_back ({ fd, (short) (((flags & CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0) | ((flags & CLAP_POSIX_FD_WRITE) != 0 ? POLLOUT : 0)), 0 });

    // With a timeout of 0 poll returns at once; 0 means nothing is ready and a negative result is
    // a failure, and both end this round. POLLERR and POLLHUP are reported without being asked
    // for, and both reach the plug-in as CLAP_POSIX_FD_ERROR.
    if (poll (ready.data(), (nfds_t) ready.size(), 0) <= 0)
        return;

    // The plug-in may register or unregister descriptors from inside the call: the list was copied.
    for (const auto& p : ready)
        if (p.revents != 0)
            fdSupport->on_fd (&plugin, p.fd, (clap_posix_fd_flags_t) (((p.revents & POLLIN) != 0 ? CLAP_POSIX_FD_READ : 0)
                                                                        | ((p.revents & POLLOUT) != 0 ? CLAP_POSIX_FD_WRITE : 0)
                                                                        | ((p.revents & (POLLERR | POLLHUP)) != 0 ? CLAP_POSIX_FD_ERROR : 0)));
}

} // namespace mivex::hosting
