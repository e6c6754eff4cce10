#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace vantle
{

/** The bounds of one news request. */
struct NewsRequestLimits
{
    int connectTimeoutMs = 5000;
    int deadlineMs = 15000;                  // the whole request, redirects included
    size_t maximumBodyBytes = 64 * 1024;     // far above any news document
    long maximumRedirects = 5;
};

/** One bounded HTTP(S) request for the news document, on libcurl.

    JUCE's own URL streams set no overall deadline, follow any protocol curl knows and cannot be
    woken while they wait, so the news thread talks to curl directly: every wait lasts at most a
    tenth of a second and cancel() ends the request from any thread at once. */
class NewsRequest
{
public:
    struct Result
    {
        bool complete = false;        // the transfer ended cleanly with the whole body
        long status = 0;              // the last response's HTTP status, 0 when none came
        juce::MemoryBlock body;
        juce::String failure;         // why it is not complete; empty when it is
    };

    explicit NewsRequest (NewsRequestLimits limits = {});
    ~NewsRequest();

    /** Posts an empty form to an http or https address and waits for the answer (the calling
        thread blocks; a cancel() from another thread ends the wait). TLS peers are verified. */
    Result post (const juce::String& address, const juce::String& userAgent);

    /** Ends a request in progress, and any later one, as soon as possible. Any thread. */
    void cancel() noexcept;

    /** True for an address this class will request: http or https with a host that can exist
        (names under the reserved .example, .invalid and .test domains never do). */
    static bool isRequestableAddress (const juce::String& address);

private:
    void releaseMulti();

    const NewsRequestLimits limits;
    std::atomic<bool> cancelled { false };   // raised by any thread, read by the requesting one

    // The curl multi handle of the request in progress, made and freed by the requesting thread;
    // cancel() wakes it under the lock, so it never wakes a freed handle.
    std::mutex multiLock;
    void* multi = nullptr;

    JUCE_DECLARE_NON_COPYABLE (NewsRequest)
};

} // namespace vantle
