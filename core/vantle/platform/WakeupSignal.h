#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vantle::platform
{

/** A counting semaphore whose signal is safe on the audio thread: it takes no lock and allocates
    nothing (juce::WaitableEvent locks a mutex to signal). */
class WakeupSignal
{
public:
    WakeupSignal();
    ~WakeupSignal();

    /** Any thread, the audio thread included. */
    void signal() noexcept;

    /** Waits for a signal or the timeout (milliseconds; negative waits without limit).
        Returns true when signalled. */
    bool wait (int timeoutMs) noexcept;

private:
    struct Native;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (WakeupSignal)
};

} // namespace vantle::platform
