#include "formats/clap/ClapGui.h"

#include "core/vantle/platform/ParentWindow.h"

#include <cstring>
#include <limits>

namespace mivex::clap
{
namespace
{
    // The editor's design size: its fixed aspect ratio as a host sees it.
    constexpr uint32_t aspectWidth = 1030;
    constexpr uint32_t aspectHeight = 610;

    bool isX11 (const char* api)
    {
        return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
    }
}

ClapGui::ClapGui (const clap_host_t* h, juce::AudioProcessor& p, bool hostTimers)
    : host (h), processor (p), hostDrivesTimers (hostTimers)
{
    hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);
    hostFds = hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    hostLog = hostExtension<clap_host_log_t> (CLAP_EXT_LOG);
}

ClapGui::~ClapGui()
{
    destroy();
}

template <typename Extension>
const Extension* ClapGui::hostExtension (const char* id) const
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;

    return static_cast<const Extension*> (host->get_extension (host, id));
}

//==============================================================================
bool ClapGui::isApiSupported (const char* api, bool isFloating) const
{
   #if JUCE_LINUX || JUCE_BSD
    // What the plug-in can show, whatever this host offers: a host's scanner asks a bare test
    // instance, and create refuses an instance whose host cannot run the editor.
    return isX11 (api) && ! isFloating && processor.hasEditor();
   #else
    juce::ignoreUnused (api, isFloating);
    return false;
   #endif
}

bool ClapGui::preferredApi (const char** api, bool* isFloating) const
{
    if (api == nullptr || isFloating == nullptr || ! isApiSupported (CLAP_WINDOW_API_X11, false))
        return false;

    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool ClapGui::create (const char* api, bool isFloating)
{
    if (editor != nullptr || ! isApiSupported (api, isFloating))
        return false;

    // Without the host's timer nothing would ever repaint the editor or run its timers.
    if (! hostDrivesTimers)
    {
        logWarning ("MIVEX: the editor stays closed: this host offers no timer support (clap.timer-support) to run it.");
        return false;
    }

    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;

    editor->addComponentListener (this);
    registerDescriptors();
    return true;
}

void ClapGui::destroy()
{
    if (editor == nullptr)
        return;

    // A menu left open would call back into the editor that is about to go.
    juce::PopupMenu::dismissAllActiveMenus();

    editor->removeComponentListener (this);
    if (editor->isOnDesktop())
        editor->removeFromDesktop();

    editor.reset();
    unregisterDescriptors();
}

bool ClapGui::setScale (double)
{
    // On X11 sizes are physical pixels and JUCE reads the display's scale itself; the host's
    // factor is left to it, as the interface allows.
    return false;
}

bool ClapGui::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;

    width = (uint32_t) editor->getWidth();
    height = (uint32_t) editor->getHeight();
    return true;
}

bool ClapGui::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapGui::resizeHints (clap_gui_resize_hints_t& hints) const
{
    if (editor == nullptr)
        return false;

    hints.can_resize_horizontally = true;
    hints.can_resize_vertically = true;
    hints.preserve_aspect_ratio = true;
    hints.aspect_ratio_width = aspectWidth;
    hints.aspect_ratio_height = aspectHeight;
    return true;
}

juce::Rectangle<int> ClapGui::constrainedSize (uint32_t width, uint32_t height) const
{
    const auto clampToInt = [] (uint32_t v) { return (int) juce::jmin (v, (uint32_t) 1u << 20); };
    juce::Rectangle<int> bounds (clampToInt (width), clampToInt (height));

    if (auto* constrainer = editor->getConstrainer())
    {
        // Stretched from the bottom-right corner, as a host frame grows; no screen limits.
        const juce::Rectangle<int> anywhere (0, 0, std::numeric_limits<int>::max() / 4, std::numeric_limits<int>::max() / 4);
        constrainer->checkBounds (bounds, editor->getLocalBounds(), anywhere, false, false, true, true);
    }

    return bounds;
}

bool ClapGui::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;

    const auto bounds = constrainedSize (width, height);
    width = (uint32_t) bounds.getWidth();
    height = (uint32_t) bounds.getHeight();
    return true;
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;

    const auto bounds = constrainedSize (width, height);
    const juce::ScopedValueSetter<bool> fromHost (resizingFromHost, true);
    editor->setSize (bounds.getWidth(), bounds.getHeight());
    return true;
}

bool ClapGui::setParent (const clap_window_t& window)
{
    // A window that does not exist would end the host at the first X call on it.
    if (editor == nullptr || ! isX11 (window.api) || ! vantle::platform::parentWindowExists ((std::uintptr_t) window.x11))
        return false;

    if (editor->isOnDesktop())
        editor->removeFromDesktop();

    // The editor's own X window becomes a child of the host's.
    editor->setVisible (false);
    editor->addToDesktop (0, reinterpret_cast<void*> ((juce::pointer_sized_uint) window.x11));
    registerDescriptors(); // the X connection may be new
    return editor->isOnDesktop();
}

bool ClapGui::show()
{
    if (editor == nullptr)
        return false;

    editor->setVisible (true);
    return true;
}

bool ClapGui::hide()
{
    if (editor == nullptr)
        return false;

    editor->setVisible (false);
    return true;
}

void ClapGui::onFd (int fd, clap_posix_fd_flags_t)
{
   #if JUCE_LINUX || JUCE_BSD
    if (registeredFds.count (fd) != 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
   #else
    juce::ignoreUnused (fd);
   #endif
}

void ClapGui::logWarning (const char* message) const
{
    if (hostLog != nullptr && hostLog->log != nullptr)
        hostLog->log (host, CLAP_LOG_WARNING, message);
    else
        juce::Logger::writeToLog (message);
}

//==============================================================================
void ClapGui::registerDescriptors()
{
   #if JUCE_LINUX || JUCE_BSD
    if (hostFds == nullptr || hostFds->register_fd == nullptr || hostFds->unregister_fd == nullptr)
        return;

    if (! listeningForFds)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        listeningForFds = true;
    }

    const auto current = juce::LinuxEventLoopInternal::getRegisteredFds();
    const std::set<int> wanted (current.begin(), current.end());

    for (auto it = registeredFds.begin(); it != registeredFds.end();)
    {
        if (wanted.count (*it) == 0)
        {
            hostFds->unregister_fd (host, *it);
            it = registeredFds.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (int fd : wanted)
        if (registeredFds.count (fd) == 0 && hostFds->register_fd (host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
            registeredFds.insert (fd);
   #endif
}

void ClapGui::unregisterDescriptors()
{
   #if JUCE_LINUX || JUCE_BSD
    if (listeningForFds)
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        listeningForFds = false;
    }

    if (hostFds != nullptr && hostFds->unregister_fd != nullptr)
        for (int fd : registeredFds)
            hostFds->unregister_fd (host, fd);

    registeredFds.clear();
   #endif
}

#if JUCE_LINUX || JUCE_BSD
void ClapGui::fdCallbacksChanged()
{
    // JUCE changes its descriptors on the message thread, the host's main thread here.
    if (editor != nullptr)
        registerDescriptors();
}
#endif

void ClapGui::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // A resize from inside (the corner, the size menu, a reset) asks the host to follow.
    if (! wasResized || resizingFromHost || editor == nullptr)
        return;

    if (hostGui != nullptr && hostGui->request_resize != nullptr)
        hostGui->request_resize (host, (uint32_t) editor->getWidth(), (uint32_t) editor->getHeight());
}

} // namespace mivex::clap
