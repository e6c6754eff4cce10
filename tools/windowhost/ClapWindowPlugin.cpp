// The CLAP side of the window host: MIVEX.clap (or any CLAP plug-in) loaded through clap_entry,
// its editor shown with the gui extension in the documented order, its event loop driven by
// the host's timers and by poll() on the descriptors it registers.

#include "WindowPlugin.h"

#include "formats/clap/ClapGuiInterface.h"
#include "hosting/clap/ClapModule.h"

#include <poll.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace mivex::windowhost
{
namespace
{
using Clock = std::chrono::steady_clock;

// Runs one CLAP plug-in and links two directions of calls. load() fetches the plug-in's extension
// tables, the editor methods call through them, and the static host functions take the plug-in's
// calls back. Those that act on a call only record it, in timers, registeredFds, the request flags
// or events, and pump() later serves the timers, descriptors and flags. So none of these is served
// unless pump() runs, and load() must have returned true before an editor is opened.
class ClapWindowPlugin final : public WindowPlugin
{
public:
    explicit ClapWindowPlugin (Display*) {}

    ~ClapWindowPlugin() override
    {
        // The editor goes before the instance, since gui->destroy() needs the plug-in pointer.
        // After a failed load() open is still false, so gui, which may be null then, is not
        // touched. module is a member and is released only after this body has run.
        closeEditor();
        if (plugin != nullptr)
            plugin->destroy (plugin);
    }

    bool load (const std::string& path, std::string& error) override
    {
        // The host library opens the module and its entry; the instance gets this host, which
        // speaks the gui, posix-fd and timer extensions an editor needs.
        module = hosting::ClapModule::open (path, error);
        if (module == nullptr)
            return false;

        const auto& factory = module->factory();
        const auto* descriptor = module->descriptor();
        if (descriptor == nullptr)
            return fail (error, "no plug-in in the factory");

        // The plug-in is given the address of the host member, so this object has to stay at one
        // address for as long as the plug-in lives.
        plugin = factory.create_plugin (&factory, &host, descriptor->id);
        // If init() refuses, plugin stays set, and the destructor still destroys the instance.
        if (plugin == nullptr || ! plugin->init (plugin))
            return fail (error, "the plug-in did not initialise");

        // Extensions are asked for after init(), as CLAP requires. Only gui is mandatory here; the
        // other three may stay null, so their uses check first.
        gui = static_cast<const clap_plugin_gui_t*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
        fdSupport = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
        timerSupport = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
        params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
        if (gui == nullptr)
            return fail (error, "no gui extension");

        return true;
    }

    bool openEditor (Window parent, int& width, int& height) override
    {
        if (open || ! gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false))
            return false;

        if (! gui->create (plugin, CLAP_WINDOW_API_X11, false))
            return false;

        // Set as soon as create() has succeeded, before the steps that can still fail. If one of
        // them returns false, isEditorOpen() is true and closeEditor() has to destroy the gui
        // before openEditor() can be tried again.
        open = true;
        gui->set_scale (plugin, 1.0); // may be refused on X11
        uint32_t w = 0, h = 0;
        gui->can_resize (plugin);
        if (! gui->get_size (plugin, &w, &h))
            return false;

        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = (clap_xwnd) parent;
        if (! gui->set_parent (plugin, &window) || ! gui->show (plugin))
            return false;

        width = (int) w;
        height = (int) h;
        return true;
    }

    void closeEditor() override
    {
        if (! open)
            return;
        gui->hide (plugin);
        gui->destroy (plugin);
        open = false;
    }

    bool isEditorOpen() const override { return open; }

    bool editorSize (int& width, int& height) override
    {
        uint32_t w = 0, h = 0;
        if (! open || ! gui->get_size (plugin, &w, &h))
            return false;
        width = (int) w;
        height = (int) h;
        return true;
    }

    bool resizeEditor (int width, int height, int& takenWidth, int& takenHeight) override
    {
        if (! open || ! gui->can_resize (plugin))
            return false;

        clap_gui_resize_hints_t hints {};
        gui->get_resize_hints (plugin, &hints);

        // adjust_size() may change w and h to a size the plug-in accepts, and that size goes to
        // set_size() and back to the caller. If 803 by 601 is adjusted to 800 by 600, the caller
        // gets 800 and 600.
        uint32_t w = (uint32_t) width, h = (uint32_t) height;
        if (! gui->adjust_size (plugin, &w, &h) || ! gui->set_size (plugin, w, h))
            return false;

        takenWidth = (int) w;
        takenHeight = (int) h;
        return true;
    }

    // Serves the plug-in on the caller's thread for about the given time: due timers first, then
    // ready descriptors, then a requested callback, then a requested flush. The end is tested
    // after the pass, so pump (0) still makes one full pass without waiting.
    void pump (int milliseconds) override
    {
        const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
        do
        {
            runDueTimers();

            // Rebuilt on each pass, so descriptors that a callback adds, changes or removes count
            // from the next pass on. The loop below walks this copy, so edits to registeredFds do
            // not disturb it.
            std::vector<pollfd> fds;
            for (const auto& [fd, flags] : registeredFds)
                fds.push_back ({ fd, (short) (((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0) | ((flags & CLAP_POSIX_FD_WRITE) ? POLLOUT : 0)), 0 });

            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()).count();
            // Capped at 5 ms so that timers and flags are looked at again soon, and held at 0 or
            // more because poll() takes a negative timeout as no limit. With 12 ms left it waits
            // 5, with 3 left it waits 3.
            const int wait = (int) std::max<long long> (0, std::min<long long> (left, 5));
            if (fds.empty())
                std::this_thread::sleep_for (std::chrono::milliseconds (wait));
            else if (poll (fds.data(), fds.size(), wait) > 0)
                for (const auto& p : fds)
                    if (p.revents != 0 && fdSupport != nullptr)
                        fdSupport->on_fd (plugin, p.fd, (clap_posix_fd_flags_t) (((p.revents & POLLIN) ? CLAP_POSIX_FD_READ : 0)
                                                                                 | ((p.revents & POLLOUT) ? CLAP_POSIX_FD_WRITE : 0)
                                                                                 | ((p.revents & (POLLERR | POLLHUP)) ? CLAP_POSIX_FD_ERROR : 0)));

            if (callbackRequested)
            {
                // Cleared before the call, so a request made inside on_main_thread() is kept and
                // served on a later pass.
                callbackRequested = false;
                plugin->on_main_thread (plugin);
            }

            if (flushRequested && params != nullptr)
            {
                flushRequested = false;
                params->flush (plugin, &noEvents, &recorder);
            }
        }
        while (Clock::now() < end);
    }

    int parameterCount() override { return params != nullptr ? (int) params->count (plugin) : 0; }

    std::string parameterName (int index) override
    {
        clap_param_info_t info {};
        return params != nullptr && params->get_info (plugin, (uint32_t) index, &info) ? std::string (info.name) : std::string();
    }

    double parameterValue (int index) override
    {
        clap_param_info_t info {};
        // Callers count by index but get_value() wants the parameter's id, so the info is fetched
        // first. -1.0 is returned when there is no params extension or the index is refused.
        double value = -1.0;
        if (params != nullptr && params->get_info (plugin, (uint32_t) index, &info))
            params->get_value (plugin, info.id, &value);
        return value;
    }

private:
    static bool fail (std::string& error, const char* text) { error = text != nullptr ? text : "unknown"; return false; }

    static ClapWindowPlugin& self (const clap_host_t* h) { return *static_cast<ClapWindowPlugin*> (h->host_data); }

    void runDueTimers()
    {
        const auto now = Clock::now();
        for (auto& [id, timer] : timers)
            if (now >= timer.due)
            {
                // The next due time counts from now and not from the old one, so missed ticks are
                // dropped. A 10 ms timer due at 100 and reached at 137 fires once and is next due
                // at 147.
                timer.due = now + std::chrono::milliseconds (timer.period);
                if (timerSupport != nullptr)
                    timerSupport->on_timer (plugin, id);
            }
    }

    struct Timer { uint32_t period; Clock::time_point due; };

    // Host extensions ---------------------------------------------------------
    static bool CLAP_ABI registerTimer (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        auto& s = self (h);
        *id = s.nextTimerId++;
        // A period of 0 is stored as 1, so that rescheduling moves the due time forward. The first
        // due time uses the period as given, which makes such a timer due at once.
        s.timers[*id] = { std::max<uint32_t> (period, 1), Clock::now() + std::chrono::milliseconds (period) };
        return true;
    }

    static bool CLAP_ABI unregisterTimer (const clap_host_t* h, clap_id id) { return self (h).timers.erase (id) > 0; }

    static bool CLAP_ABI registerFd (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        // emplace() leaves an existing entry alone, so registering a descriptor twice returns
        // false and keeps the first flags. modifyFd() is the way to change them.
        return self (h).registeredFds.emplace (fd, flags).second;
    }

    static bool CLAP_ABI modifyFd (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& fds = self (h).registeredFds;
        auto it = fds.find (fd);
        if (it == fds.end()) return false;
        it->second = flags;
        return true;
    }

    static bool CLAP_ABI unregisterFd (const clap_host_t* h, int fd) { return self (h).registeredFds.erase (fd) > 0; }

    static void CLAP_ABI resizeHintsChanged (const clap_host_t*) {}

    // Accepts the request but resizes nothing here. The size is left in the two fields and as an
    // event line such as "request_resize 800 600" for the code that drives the host.
    static bool CLAP_ABI requestResize (const clap_host_t* h, uint32_t w, uint32_t height)
    {
        auto& s = self (h);
        s.requestedWidth = (int) w;
        s.requestedHeight = (int) height;
        s.events.push_back ("request_resize " + std::to_string (w) + " " + std::to_string (height));
        return true;
    }

    static bool CLAP_ABI requestShow (const clap_host_t*) { return false; }
    static bool CLAP_ABI requestHide (const clap_host_t*) { return false; }
    static void CLAP_ABI guiClosed (const clap_host_t*, bool) {}

    static void CLAP_ABI paramsRescan (const clap_host_t*, uint32_t) {}
    static void CLAP_ABI paramsClear (const clap_host_t*, clap_id, uint32_t) {}
    static void CLAP_ABI paramsRequestFlush (const clap_host_t* h) { self (h).flushRequested = true; }

    static bool CLAP_ABI isMainThread (const clap_host_t*) { return true; }
    static bool CLAP_ABI isAudioThread (const clap_host_t*) { return false; }

    // The tables are static, so the pointers stay valid after the call, and one set serves every
    // instance because the functions find theirs through the host pointer. Null tells the plug-in
    // that the host lacks the extension.
    static const void* CLAP_ABI getExtension (const clap_host_t*, const char* id)
    {
        static const clap_host_timer_support_t timerExt { registerTimer, unregisterTimer };
        static const clap_host_posix_fd_support_t fdExt { registerFd, modifyFd, unregisterFd };
        static const clap_host_gui_t guiExt { resizeHintsChanged, requestResize, requestShow, requestHide, guiClosed };
        static const clap_host_params_t paramsExt { paramsRescan, paramsClear, paramsRequestFlush };
        static const clap_host_thread_check_t threadExt { isMainThread, isAudioThread };

        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return &timerExt;
        if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return &fdExt;
        if (std::strcmp (id, CLAP_EXT_GUI) == 0) return &guiExt;
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0) return &paramsExt;
        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0) return &threadExt;
        return nullptr;
    }

    static void CLAP_ABI requestRestart (const clap_host_t*) {}
    static void CLAP_ABI requestProcess (const clap_host_t*) {}
    static void CLAP_ABI requestCallback (const clap_host_t* h) { self (h).callbackRequested = true; }

    // Output events of a flush: the parameter edits the editor made.
    static bool CLAP_ABI pushEvent (const clap_output_events_t* list, const clap_event_header_t* event)
    {
        auto& s = *static_cast<ClapWindowPlugin*> (list->ctx);
        // Event type numbers have a meaning only within their space, so events from other spaces
        // are skipped before the type is read. They still get true, since false would report a
        // failed push.
        if (event->space_id != CLAP_CORE_EVENT_SPACE_ID)
            return true;
        if (event->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto* p = reinterpret_cast<const clap_event_param_value_t*> (event);
            // std::to_string prints six decimals, so parameter 7 at 0.5 is recorded as
            // "param_value 7 0.500000".
            s.events.push_back ("param_value " + std::to_string (p->param_id) + " " + std::to_string (p->value));
        }
        else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            const auto* g = reinterpret_cast<const clap_event_param_gesture_t*> (event);
            s.events.push_back (std::string (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? "gesture_begin " : "gesture_end ")
                                + std::to_string (g->param_id));
        }
        return true;
    }

    static uint32_t CLAP_ABI noEventsSize (const clap_input_events_t*) { return 0; }
    static const clap_event_header_t* CLAP_ABI noEventsGet (const clap_input_events_t*, uint32_t) { return nullptr; }

    clap_host_t host { CLAP_VERSION_INIT, this, "mivex-window-host", "MIVEX", "", "1.0.0",
                       getExtension, requestRestart, requestProcess, requestCallback };
    clap_input_events_t noEvents { nullptr, noEventsSize, noEventsGet };
    clap_output_events_t recorder { this, pushEvent };

    std::unique_ptr<hosting::ClapModule> module;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_posix_fd_support_t* fdSupport = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;
    const clap_plugin_params_t* params = nullptr;

    std::map<clap_id, Timer> timers;
    clap_id nextTimerId = 1;
    std::map<int, clap_posix_fd_flags_t> registeredFds;
    bool callbackRequested = false, flushRequested = false, open = false;
};

} // namespace

std::unique_ptr<WindowPlugin> makeClapPlugin (Display* display)
{
    return std::make_unique<ClapWindowPlugin> (display);
}

} // namespace mivex::windowhost
