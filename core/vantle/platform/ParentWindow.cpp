#include "core/vantle/platform/ParentWindow.h"

#include <juce_core/juce_core.h>   // the platform macros, before the headers they choose

#if JUCE_LINUX || JUCE_BSD
 // JUCE's own binding of Xlib, loaded at run time: the plug-in links no X library of its own.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <mutex>

namespace vantle::platform
{

#if JUCE_LINUX || JUCE_BSD

namespace
{
    // The check in progress, one at a time (guarded by checkLock).
    std::mutex checkLock;
    ::Display* checkedDisplay = nullptr;
    XErrorHandler hostHandler = nullptr;
    bool checkFailed = false;

    int trapCheckErrors (::Display* display, XErrorEvent* event)
    {
        if (display == checkedDisplay)
        {
            checkFailed = true;
            return 0;
        }

        return hostHandler != nullptr ? hostHandler (display, event) : 0;
    }

    /** The server JUCE opens its windows on (its own choice of display name). */
    juce::String displayName()
    {
        const char* name = std::getenv ("DISPLAY");
        return name != nullptr && *name != 0 ? juce::String (name) : juce::String (":0.0");
    }
}

bool parentWindowExists (std::uintptr_t nativeHandle)
{
    if (nativeHandle == 0)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    if (! x->loadAllSymbols())
        return false;

    const std::lock_guard<std::mutex> lock (checkLock);

    ::Display* display = x->xOpenDisplay (displayName().toRawUTF8());
    if (display == nullptr)
        return false;

    checkedDisplay = display;
    checkFailed = false;
    hostHandler = x->xSetErrorHandler (trapCheckErrors);

    XWindowAttributes attributes {};
    const auto status = x->xGetWindowAttributes (display, (::Window) nativeHandle, &attributes);
    x->xSync (display, False);

    x->xSetErrorHandler (hostHandler);
    hostHandler = nullptr;
    checkedDisplay = nullptr;
    x->xCloseDisplay (display);

    // An input-only window cannot hold the editor's drawn window either.
    return status != 0 && ! checkFailed && attributes.c_class == InputOutput;
}

#else

bool parentWindowExists (std::uintptr_t nativeHandle)
{
    return nativeHandle != 0;
}

#endif

} // namespace vantle::platform
