#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace mivex::windowhost
{

/** What a host needs on an X server without a window manager (a bare Xvfb). */
struct BareXServer
{
    /** Creates the atoms that a window manager would have created. Toolkits look some of them
        up with only_if_exists and then use the None they get back, which the server refuses. */
    static void createWindowManagerAtoms (Display* display)
    {
        static const char* const names[] = {
            "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "_NET_SUPPORTED", "_NET_WM_NAME",
            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
            "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
            "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_PING",
            "_NET_WM_ICON", "_MOTIF_WM_HINTS", "_NET_WM_USER_TIME", "UTF8_STRING", "CLIPBOARD", "TARGETS",
        };

        for (const char* name : names)
            XInternAtom (display, name, False);
        XSync (display, False);
    }

    /** Xlib's default handler ends the process on any error; a host must survive a plug-in's
        stray request, so errors are counted and printed instead. */
    static void installNonFatalErrorHandler()
    {
        XSetErrorHandler (countError);
    }

    static int errorCount() { return errors().load(); }

private:
    static std::atomic<int>& errors()
    {
        static std::atomic<int> count { 0 };
        return count;
    }

    static int countError (Display* display, XErrorEvent* event)
    {
        char text[256] = {};
        XGetErrorText (display, event->error_code, text, sizeof (text));
        std::fprintf (stderr, "X error: %s (request %d.%d)\n", text, event->request_code, event->minor_code);
        ++errors();
        return 0;
    }
};

} // namespace mivex::windowhost
