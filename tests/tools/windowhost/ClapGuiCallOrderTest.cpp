// The gui extension of MIVEX.clap, loaded into this process through clap_entry (the tests' one
// module fixture) and driven in the order the interface documents: is_api_supported, create,
// set_scale, can_resize, get_size, set_parent, show, (hide, show, set_size), destroy; with the
// host's timers and descriptors.

#include "formats/clap/ClapGuiInterface.h"
#include "support/LoadedClapModule.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <poll.h>

// Xlib's macros (None, Bool, Status) must not reach gtest's headers, so it comes last.
#include <X11/Xlib.h>
#include "tools/windowhost/BareXServer.h"

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/** What a test host offers besides timers and descriptors. */
enum class HostOffers { gui, logOnly, nothing };

/** A host of our own with timer support, posix-fd support, the host side of the gui and a log;
    or, like a scanner, with nothing at all. */
class GuiHost
{
public:
    GuiHost (bool offersTimers, bool offersFds, HostOffers offersOthers = HostOffers::gui)
        : timersOffered (offersTimers), fdsOffered (offersFds), others (offersOthers) {}

    const clap_host_t* get() const { return &host; }

    std::map<clap_id, uint32_t> timers;
    std::map<int, clap_posix_fd_flags_t> fds;
    int resizeRequests = 0;
    std::vector<std::pair<clap_log_severity, std::string>> logLines;

private:
    static GuiHost& of (const clap_host_t* h) { return *static_cast<GuiHost*> (h->host_data); }

    static bool CLAP_ABI registerTimer (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        *id = (clap_id) of (h).timers.size() + 1;
        of (h).timers[*id] = period;
        return true;
    }
    static bool CLAP_ABI unregisterTimer (const clap_host_t* h, clap_id id) { return of (h).timers.erase (id) > 0; }
    static bool CLAP_ABI registerFd (const clap_host_t* h, int fd, clap_posix_fd_flags_t f) { return of (h).fds.emplace (fd, f).second; }
    static bool CLAP_ABI modifyFd (const clap_host_t* h, int fd, clap_posix_fd_flags_t f) { of (h).fds[fd] = f; return true; }
    static bool CLAP_ABI unregisterFd (const clap_host_t* h, int fd) { return of (h).fds.erase (fd) > 0; }
    static void CLAP_ABI hintsChanged (const clap_host_t*) {}
    static bool CLAP_ABI requestResize (const clap_host_t* h, uint32_t, uint32_t) { ++of (h).resizeRequests; return true; }
    static bool CLAP_ABI requestShow (const clap_host_t*) { return false; }
    static bool CLAP_ABI requestHide (const clap_host_t*) { return false; }
    static void CLAP_ABI closed (const clap_host_t*, bool) {}
    static bool CLAP_ABI isMain (const clap_host_t*) { return true; }
    static bool CLAP_ABI isAudio (const clap_host_t*) { return false; }
    static void CLAP_ABI log (const clap_host_t* h, clap_log_severity severity, const char* message)
    {
        of (h).logLines.emplace_back (severity, message != nullptr ? message : "");
    }

    static const void* CLAP_ABI extension (const clap_host_t* h, const char* id)
    {
        static const clap_host_timer_support_t timerExt { registerTimer, unregisterTimer };
        static const clap_host_posix_fd_support_t fdExt { registerFd, modifyFd, unregisterFd };
        static const clap_host_gui_t guiExt { hintsChanged, requestResize, requestShow, requestHide, closed };
        static const clap_host_thread_check_t threadExt { isMain, isAudio };
        static const clap_host_log_t logExt { log };

        const auto others = of (h).others;
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return of (h).timersOffered ? &timerExt : nullptr;
        if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return of (h).fdsOffered ? &fdExt : nullptr;
        if (std::strcmp (id, CLAP_EXT_LOG) == 0) return others != HostOffers::nothing ? &logExt : nullptr;
        if (std::strcmp (id, CLAP_EXT_GUI) == 0) return others == HostOffers::gui ? &guiExt : nullptr;
        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0) return others == HostOffers::gui ? &threadExt : nullptr;
        return nullptr;
    }

    static void CLAP_ABI nothing (const clap_host_t*) {}

    bool timersOffered, fdsOffered;
    HostOffers others;
    clap_host_t host { CLAP_VERSION_INIT, this, "gui-test-host", "MIVEX", "", "1.0", extension, nothing, nothing, nothing };
};

class ClapGuiCallOrder : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE (mivex::test::LoadedClapModule::instance().open (MIVEX_CLAP_PATH, error)) << error;
    }

    static void TearDownTestSuite() { mivex::test::LoadedClapModule::instance().close(); }

    mivex::test::TemporaryHome home; // each test's documents, apart from the other tests'
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    Display* display = nullptr; // the host's connection, open for the whole test

    void SetUp() override
    {
        // Before the plug-in opens its own connection: the handler is the process's.
        mivex::windowhost::BareXServer::installNonFatalErrorHandler();
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        mivex::windowhost::BareXServer::createWindowManagerAtoms (display);
        ASSERT_NE (mivex::test::LoadedClapModule::instance().clap, nullptr);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->destroy (plugin);
        hostObject.reset();
        if (display != nullptr)
            XCloseDisplay (display);
    }

    std::unique_ptr<GuiHost> hostObject; // outlives the plug-in, which calls it until destroyed

    GuiHost& makeHost (bool offersTimers, bool offersFds, HostOffers others = HostOffers::gui)
    {
        hostObject = std::make_unique<GuiHost> (offersTimers, offersFds, others);
        return *hostObject;
    }

    void makePlugin (const GuiHost& host)
    {
        const auto& module = *mivex::test::LoadedClapModule::instance().clap;
        const auto* factory = &module.factory();
        plugin = factory->create_plugin (factory, host.get(), module.descriptor()->id);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->init (plugin));
        gui = static_cast<const clap_plugin_gui_t*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
        ASSERT_NE (gui, nullptr);
    }

    /** The editor is offered embedded in X11 and in nothing else. */
    void expectEmbeddedX11Offered() const
    {
        EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, true));
        EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WAYLAND, false));
        EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WIN32, false));
        const char* api = nullptr;
        bool floating = true;
        ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &floating));
        EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
        EXPECT_FALSE (floating);
    }

    /** The host's main loop for a while: due timers, and the descriptors that became ready. */
    void pump (GuiHost& host, int milliseconds)
    {
        auto* timerExt = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
        auto* fdExt = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
        ASSERT_NE (timerExt, nullptr);
        ASSERT_NE (fdExt, nullptr);

        const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
        while (Clock::now() < end)
        {
            std::vector<pollfd> ready;
            for (const auto& [fd, flags] : host.fds)
                ready.push_back ({ fd, POLLIN, 0 });
            if (::poll (ready.data(), ready.size(), 20) > 0)
                for (const auto& p : ready)
                    if (p.revents != 0)
                        fdExt->on_fd (plugin, p.fd, CLAP_POSIX_FD_READ);

            for (const auto& [id, period] : std::map<clap_id, uint32_t> (host.timers))
                timerExt->on_timer (plugin, id);
        }
    }

    /** The host's main loop until done() holds, for ten seconds at most; false if it never did. */
    template <typename Condition>
    bool pumpUntil (GuiHost& host, Condition done)
    {
        const auto giveUp = Clock::now() + std::chrono::seconds (10);
        while (! done())
        {
            if (Clock::now() >= giveUp)
                return false;
            pump (host, 20);
        }
        return true;
    }

    /** How many windows inside the given one the server shows (mapped, with a mapped parent). */
    int viewableChildren (Window parent) const
    {
        Window root, parentOfParent, *children = nullptr;
        unsigned count = 0;
        if (! XQueryTree (display, parent, &root, &parentOfParent, &children, &count))
            return 0;
        int viewable = 0;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) && attributes.map_state == IsViewable)
                ++viewable;
        }
        if (children != nullptr)
            XFree (children);
        return viewable;
    }
};

TEST_F (ClapGuiCallOrder, EmbeddedX11EditorThroughTheWholeSequence)
{
    auto& host = makeHost (true, true);
    makePlugin (host);

    // 1. What can work: embedded X11 only.
    expectEmbeddedX11Offered();

    // Nothing to size before create.
    uint32_t w = 0, h = 0;
    EXPECT_FALSE (gui->get_size (plugin, &w, &h));

    // 2. create.
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false)); // one editor at a time
    EXPECT_FALSE (host.fds.empty()) << "JUCE's message queue is registered with the host";

    // 3. Embedded: set_scale, can_resize, get_size.
    gui->set_scale (plugin, 1.0);
    EXPECT_TRUE (gui->can_resize (plugin));
    ASSERT_TRUE (gui->get_size (plugin, &w, &h));
    EXPECT_EQ (w, 1030u);
    EXPECT_EQ (h, 610u);

    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally && hints.can_resize_vertically && hints.preserve_aspect_ratio);
    EXPECT_EQ (hints.aspect_ratio_width, 1030u);
    EXPECT_EQ (hints.aspect_ratio_height, 610u);

    // adjust_size keeps the aspect and the limits, and is exact on sizes that already fit.
    struct Row { uint32_t width, height; };
    const Row asked[] = { { 1545, 915 }, { 800, 800 }, { 2000, 300 }, { 100, 100 }, { 9000, 9000 }, { 0, 0 } };
    for (const auto& row : asked)
    {
        uint32_t aw = row.width, ah = row.height;
        ASSERT_TRUE (gui->adjust_size (plugin, &aw, &ah));
        EXPECT_GE (aw, 515u);
        EXPECT_LE (aw, 2060u);
        EXPECT_GE (ah, 305u);
        EXPECT_LE (ah, 1220u);
        EXPECT_NEAR ((double) aw / (double) ah, 1030.0 / 610.0, 0.01) << row.width << " x " << row.height;
    }
    uint32_t exact = 1545, exactH = 915;
    gui->adjust_size (plugin, &exact, &exactH);
    EXPECT_EQ (exact, 1545u);
    EXPECT_EQ (exactH, 915u);

    // 4. set_parent: the editor's window becomes a child of the host's.
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1030, 610, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    clap_window_t wrongApi { CLAP_WINDOW_API_WIN32, {} };
    EXPECT_FALSE (gui->set_parent (plugin, &wrongApi));

    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    ASSERT_TRUE (gui->set_parent (plugin, &window));

    // 5. show, with the host's loop running.
    ASSERT_TRUE (gui->show (plugin));
    ASSERT_TRUE (pumpUntil (host, [&] { return viewableChildren (parent) > 0; })) << "the editor never showed in the host's window";

    Window root, parentOfParent, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE (XQueryTree (display, parent, &root, &parentOfParent, &children, &count));
    EXPECT_EQ (count, 1u);
    if (children != nullptr)
        XFree (children);
    EXPECT_GE (host.fds.size(), 2u) << "the X connection joins the message queue";

    // A host resize goes through the constrainer and does not echo back as a request.
    const int requestsBefore = host.resizeRequests;
    ASSERT_TRUE (gui->set_size (plugin, 515, 305));
    ASSERT_TRUE (gui->get_size (plugin, &w, &h));
    EXPECT_EQ (w, 515u);
    EXPECT_EQ (h, 305u);
    EXPECT_TRUE (gui->set_size (plugin, 800, 800));
    ASSERT_TRUE (gui->get_size (plugin, &w, &h));
    EXPECT_NEAR ((double) w / (double) h, 1030.0 / 610.0, 0.01);
    EXPECT_EQ (host.resizeRequests, requestsBefore);

    // 6. hide and show again, then destroy.
    EXPECT_TRUE (gui->hide (plugin));
    pump (host, 50);
    EXPECT_TRUE (gui->show (plugin));
    pump (host, 50);

    gui->destroy (plugin);
    EXPECT_TRUE (host.fds.empty()) << "every descriptor is given back";
    EXPECT_FALSE (gui->get_size (plugin, &w, &h));
    gui->destroy (plugin); // twice is harmless
    pump (host, 50);

    // A second editor after the first.
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));
    pump (host, 100);
    // The plug-in is destroyed with its editor still open (TearDown): it deletes it itself.

    XDestroyWindow (display, parent);
}

// set_parent with a window id the server does not know returned true, and the next X call on it
// failed. It is refused now, and the check leaves the host's own X error handler in place.
TEST_F (ClapGuiCallOrder, AParentWindowThatDoesNotExistIsRefused)
{
    auto& host = makeHost (true, true);
    makePlugin (host);
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    const XErrorHandler hostHandler = XSetErrorHandler (nullptr);
    XSetErrorHandler (hostHandler);
    const int errorsBefore = mivex::windowhost::BareXServer::errorCount();

    for (const clap_xwnd id : { (clap_xwnd) 0xdeadbeef, (clap_xwnd) 1, (clap_xwnd) 0xffffffff, (clap_xwnd) 0 })
    {
        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = id;
        EXPECT_FALSE (gui->set_parent (plugin, &window)) << std::hex << id;
    }
    pump (host, 200);

    const XErrorHandler afterwards = XSetErrorHandler (nullptr);
    XSetErrorHandler (afterwards);
    EXPECT_EQ (afterwards, hostHandler) << "the host's handler is back";
    EXPECT_EQ (mivex::windowhost::BareXServer::errorCount(), errorsBefore) << "no X request failed";

    // A real window still takes the editor.
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1030, 610, 0, 0, 0);
    XSync (display, False);
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    EXPECT_TRUE (gui->set_parent (plugin, &window));
    gui->destroy (plugin);
    XDestroyWindow (display, parent);
}

TEST_F (ClapGuiCallOrder, AHostThatCannotDriveTheEditorIsOfferedItButCreateFailsCleanly)
{
    // A scanner's bare instance (no extensions at all), a host with descriptors but no timers,
    // and one with only a log: each learns that the plug-in has an embedded X11 editor, and
    // only create says no, in the host's log when it keeps one.
    const struct
    {
        const char* host;
        bool offersFds;
        HostOffers others;
        bool logs;
    }
    cases[] = {
        { "no extensions", false, HostOffers::nothing, false },
        { "descriptors, gui and log, no timers", true, HostOffers::gui, true },
        { "only a log", false, HostOffers::logOnly, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.host);
        if (plugin != nullptr)
            plugin->destroy (plugin);
        plugin = nullptr;
        auto& host = makeHost (false, c.offersFds, c.others);
        makePlugin (host);

        expectEmbeddedX11Offered();

        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false)); // asked again: still no, no editor
        uint32_t w = 0, h = 0;
        EXPECT_FALSE (gui->get_size (plugin, &w, &h));
        EXPECT_FALSE (gui->show (plugin));
        gui->destroy (plugin);
        EXPECT_TRUE (host.fds.empty());

        ASSERT_EQ (host.logLines.size(), c.logs ? 2u : 0u);
        for (const auto& [severity, text] : host.logLines)
        {
            EXPECT_EQ (severity, CLAP_LOG_WARNING);
            EXPECT_NE (text.find ("timer"), std::string::npos) << text;
        }
    }
}

TEST_F (ClapGuiCallOrder, TimersAloneDriveTheEditorWithoutDescriptors)
{
    auto& host = makeHost (true, false);
    makePlugin (host);

    ASSERT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE (host.fds.empty());
    uint32_t w = 0, h = 0;
    EXPECT_TRUE (gui->get_size (plugin, &w, &h));
    gui->destroy (plugin);
}

} // namespace
