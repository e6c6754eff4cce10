#pragma once

#include "formats/clap/ClapGuiInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include <memory>
#include <set>

namespace mivex::clap
{

/** The processor's editor shown by a CLAP host: embedded in the host's X11 window, never
    floating. Every call arrives on the host's main thread, which is JUCE's message thread; the
    audio thread never reaches this object.

    JUCE's event loop runs on the host's: the adapter's timer drains JUCE's queue, and while the
    editor exists JUCE's file descriptors (its message queue and the X connection) are registered
    with the host's posix-fd support, when it has one, so input is answered without waiting for
    the next tick. */
class ClapGui
#if JUCE_LINUX || JUCE_BSD
    : private juce::LinuxEventLoopInternal::Listener,
      private juce::ComponentListener
#else
    : private juce::ComponentListener
#endif
{
public:
    /** hostTimers: whether the host drives the adapter's timer, without which JUCE's
        messages (repaints, timers) would never run. The editor is offered either way (a
        host's scanner asks an instance whose host offers nothing); only create needs it. */
    ClapGui (const clap_host_t* host, juce::AudioProcessor& processor, bool hostTimers);
    ~ClapGui() override;

    bool isApiSupported (const char* api, bool isFloating) const;
    bool preferredApi (const char** api, bool* isFloating) const;
    bool create (const char* api, bool isFloating);
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool resizeHints (clap_gui_resize_hints_t& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t& window);
    bool show();
    bool hide();

    /** The host saw one of JUCE's descriptors become ready. */
    void onFd (int fd, clap_posix_fd_flags_t flags);

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    template <typename Extension>
    const Extension* hostExtension (const char* id) const;

    juce::Rectangle<int> constrainedSize (uint32_t width, uint32_t height) const;
    /** To the host's log when it keeps one, else to JUCE's (standard error). */
    void logWarning (const char* message) const;
    void registerDescriptors();
    void unregisterDescriptors();

   #if JUCE_LINUX || JUCE_BSD
    void fdCallbacksChanged() override;
   #endif
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    const clap_host_t* host;
    juce::AudioProcessor& processor;
    const bool hostDrivesTimers;
    const clap_host_gui_t* hostGui = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;
    const clap_host_log_t* hostLog = nullptr;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::set<int> registeredFds;
    bool listeningForFds = false;
    bool resizingFromHost = false;

    JUCE_DECLARE_NON_COPYABLE (ClapGui)
};

} // namespace mivex::clap
