/*
 * Sends one empty POST through libcurl's multi interface and gathers the answer in memory, bounded
 * in time, size and redirects. The calling thread checks the address, creates the handles, then
 * alternates between performing and short polls until the transfer ends, the deadline passes or a
 * cancel is seen. A cancel from another thread shares two things with it: the cancelled flag and,
 * under multiLock, the multi handle. Nothing here lowers that flag again, so a cancelled object
 * refuses later requests too.
 */
#include "news/NewsRequest.h"

#include <curl/curl.h>

#include <mutex>

namespace vantle
{
namespace
{
    // Each wait for the socket is this short, so a cancel or the deadline is noticed in time
    // even if a wakeup were lost.
    constexpr int pollPeriodMs = 100;

    void initialiseCurlOnce()
    {
        // curl_global_init is not safe to race; it is never undone, the process may still use curl.
        static std::once_flag once;
        std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    struct BodySink
    {
        juce::MemoryBlock& body;
        const size_t maximumBytes;
        const std::atomic<bool>& cancelled;
        bool tooLarge = false;
    };

    // curl hands over the body in pieces. Returning a count other than the one offered makes it
    // abort the transfer, which is how both refusals below work.
    size_t appendToBody (char* data, size_t size, size_t count, void* context)
    {
        auto& sink = *static_cast<BodySink*> (context);
        const auto bytes = size * count;

        if (sink.cancelled.load())
            return 0;   // curl ends the transfer with a write error

        // Tested before appending, so the body never exceeds the limit. With the default of 65536
        // bytes, a body of exactly that size passes and one more byte ends the transfer.
        if (sink.body.getSize() + bytes > sink.maximumBytes)
        {
            sink.tooLarge = true;
            return 0;
        }

        sink.body.append (data, bytes);
        return bytes;
    }

    juce::String hostOf (const juce::String& address)
    {
        auto rest = address.fromFirstOccurrenceOf ("://", false, false);
        // The path, query and fragment go first, so an "@" or ":" inside them is not taken for
        // user info or a port.
        const auto end = rest.indexOfAnyOf ("/?#");

        if (end >= 0)
            rest = rest.substring (0, end);

        rest = rest.fromLastOccurrenceOf ("@", false, false);

        // An IPv6 host has colons of its own, so it is taken from its brackets before the port
        // cut: "[::1]:8080" gives "::1".
        if (rest.startsWithChar ('['))
            return rest.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);

        return rest.upToFirstOccurrenceOf (":", false, false);
    }
}

NewsRequest::NewsRequest (NewsRequestLimits requestLimits)
    : limits (requestLimits)
{
}

NewsRequest::~NewsRequest() = default;

void NewsRequest::cancel() noexcept
{
    // post() tests the flag and creates the handle under this same lock. Either it sees the flag
    // and gives up, or the handle already exists here and is woken.
    const std::lock_guard<std::mutex> guard (multiLock);
    cancelled.store (true);

    if (multi != nullptr)
        curl_multi_wakeup (static_cast<CURLM*> (multi));
}

void NewsRequest::releaseMulti()
{
    const std::lock_guard<std::mutex> guard (multiLock);

    if (multi != nullptr)
        curl_multi_cleanup (static_cast<CURLM*> (multi));

    multi = nullptr;
}

bool NewsRequest::isRequestableAddress (const juce::String& address)
{
    const auto lower = address.trim().toLowerCase();

    if (! lower.startsWith ("http://") && ! lower.startsWith ("https://"))
        return false;

    auto host = hostOf (lower);

    // A fully qualified name may end in a dot; without this, "news.example." would slip past the
    // reserved names below.
    while (host.endsWithChar ('.'))
        host = host.dropLastCharacters (1);

    if (host.isEmpty())
        return false;

    // Only the whole last label counts: "example" and "a.example" are refused, "myexample" and
    // "example.com" are not.
    for (auto* reserved : { "example", "invalid", "test" })
        if (host == reserved || host.endsWith (juce::String (".") + reserved))
            return false;

    return true;
}

NewsRequest::Result NewsRequest::post (const juce::String& address, const juce::String& userAgent)
{
    Result result;

    if (! isRequestableAddress (address))
    {
        result.failure = "not an http or https address";
        return result;
    }

    // curl is set up only here: an instance with news off never loads it.
    initialiseCurlOnce();

    CURLM* multiHandle = nullptr;

    {
        const std::lock_guard<std::mutex> guard (multiLock);

        if (cancelled.load())
        {
            result.failure = "cancelled";
            return result;
        }

        multi = multiHandle = curl_multi_init();
    }

    auto* const easy = multiHandle != nullptr ? curl_easy_init() : nullptr;

    if (easy == nullptr)
    {
        releaseMulti();
        result.failure = "curl could not be set up";
        return result;
    }

    // The sink writes straight into result.body, so a failed request can leave part of a body
    // there. Callers must check complete before using it.
    BodySink sink { result.body, limits.maximumBodyBytes, cancelled };
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8());
    // curl keeps this pointer rather than a copy, so errorText must outlive the easy handle.
    curl_easy_setopt (easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);   // other threads of the host keep their signals
    curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (easy, CURLOPT_MAXREDIRS, limits.maximumRedirects);
    curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) limits.connectTimeoutMs);
    curl_easy_setopt (easy, CURLOPT_TIMEOUT_MS, (long) limits.deadlineMs);
    curl_easy_setopt (easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt (easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");   // loopback never via a proxy
    curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8());
    curl_easy_setopt (easy, CURLOPT_POST, 1L);
    // With no post data set, curl would ask its read callback for a body, and that reads stdin by
    // default.
    curl_easy_setopt (easy, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt (easy, CURLOPT_WRITEDATA, &sink);

    curl_multi_add_handle (multiHandle, easy);

    // Our own clock as well as curl's: the deadline holds even while curl waits on a resolver.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limits.deadlineMs;
    CURLcode code = CURLE_OK;
    bool finished = false;

    while (! finished)
    {
        if (cancelled.load())
        {
            result.failure = "cancelled";
            break;
        }

        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            result.failure = "deadline passed";
            break;
        }

        int running = 0;

        if (curl_multi_perform (multiHandle, &running) != CURLM_OK)
        {
            result.failure = "curl failed";
            break;
        }

        int messagesLeft = 0;

        // The code is copied out at once, because the message does not outlive the handle's
        // removal below.
        while (auto* message = curl_multi_info_read (multiHandle, &messagesLeft))
        {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            {
                code = message->data.result;
                finished = true;
            }
        }

        // Returns early on socket activity or a wakeup from cancel(). Unlike curl_multi_wait, it
        // also sleeps when curl has no socket yet, so the loop does not spin.
        if (! finished)
            curl_multi_poll (multiHandle, nullptr, 0, pollPeriodMs, nullptr);
    }

    // The status must be read while the easy handle exists. That handle then leaves the multi
    // handle before either is freed.
    curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &result.status);
    curl_multi_remove_handle (multiHandle, easy);
    curl_easy_cleanup (easy);
    releaseMulti();

    if (! finished)
        return result;

    // Tested first, since curl itself reports the refused piece only as a write error. An HTTP
    // error such as 404 still counts as complete, so callers must look at status as well.
    if (sink.tooLarge)
        result.failure = "body larger than " + juce::String ((juce::int64) limits.maximumBodyBytes) + " bytes";
    else if (code != CURLE_OK)
        result.failure = errorText[0] != 0 ? juce::String (errorText) : juce::String (curl_easy_strerror (code));
    else
        result.complete = true;

    return result;
}

} // namespace vantle
