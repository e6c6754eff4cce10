/*
 * Wraps each platform's counting semaphore, starting at zero. A signal sent while nobody waits is
 * kept, and each successful wait uses up one, so three signals let three waits through. A negative
 * timeout waits without limit, and zero only polls.
 */
#include "core/vantle/platform/WakeupSignal.h"

#if JUCE_WINDOWS
 #include <windows.h>
#elif JUCE_MAC || JUCE_IOS
 #include <dispatch/dispatch.h>
#else
 #include <cerrno>
 #include <ctime>
 #include <semaphore.h>
#endif

namespace vantle::platform
{

#if JUCE_WINDOWS

struct WakeupSignal::Native
{
    HANDLE semaphore = CreateSemaphoreW (nullptr, 0, 0x7fffffff, nullptr);
    ~Native() { CloseHandle (semaphore); }
};

void WakeupSignal::signal() noexcept { ReleaseSemaphore (native->semaphore, 1, nullptr); }

bool WakeupSignal::wait (int timeoutMs) noexcept
{
    return WaitForSingleObject (native->semaphore, timeoutMs < 0 ? INFINITE : (DWORD) timeoutMs) == WAIT_OBJECT_0;
}

#elif JUCE_MAC || JUCE_IOS

struct WakeupSignal::Native
{
    dispatch_semaphore_t semaphore = dispatch_semaphore_create (0);
    ~Native() { dispatch_release (semaphore); }
};

void WakeupSignal::signal() noexcept { dispatch_semaphore_signal (native->semaphore); }

bool WakeupSignal::wait (int timeoutMs) noexcept
{
    // Widened to 64 bits before the multiplication: 3000 ms is 3,000,000,000 ns, too large for a
    // 32-bit int.
    const auto until = timeoutMs < 0 ? DISPATCH_TIME_FOREVER
                                     : dispatch_time (DISPATCH_TIME_NOW, (int64_t) timeoutMs * 1000000);
    return dispatch_semaphore_wait (native->semaphore, until) == 0;
}

#else

struct WakeupSignal::Native
{
    sem_t semaphore;
    Native() { sem_init (&semaphore, 0, 0); }
    ~Native() { sem_destroy (&semaphore); }
};

void WakeupSignal::signal() noexcept { sem_post (&native->semaphore); }

bool WakeupSignal::wait (int timeoutMs) noexcept
{
    if (timeoutMs < 0)
    {
        while (sem_wait (&native->semaphore) != 0)
            if (errno != EINTR)
                return false;

        return true;
    }

    // sem_timedwait takes a point in time on the realtime clock, not a duration, so retrying after
    // an interruption does not lengthen the wait.
    timespec until {};
    clock_gettime (CLOCK_REALTIME, &until);
    until.tv_sec += timeoutMs / 1000;
    until.tv_nsec += (long) (timeoutMs % 1000) * 1000000L;

    // The nanoseconds must stay below one second or the call is refused. 1500 ms added to 10.7 s
    // gives 11 s and 1,200,000,000 ns, carried to 12.2 s.
    if (until.tv_nsec >= 1000000000L)
    {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }

    while (sem_timedwait (&native->semaphore, &until) != 0)
        if (errno != EINTR)
            return false;

    return true;
}

#endif

// Native must be a complete type here, so both definitions stand below it.
WakeupSignal::WakeupSignal() : native (std::make_unique<Native>()) {}
WakeupSignal::~WakeupSignal() = default;

} // namespace vantle::platform
