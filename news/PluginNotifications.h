#pragma once

#include "core/vantle/PluginSettings.h"
#include "news/NewsRequest.h"

#include <atomic>

namespace vantle
{

/** One notice of the news service. */
struct NotificationRecord
{
    juce::String title;
    juce::String text;
    juce::String link;
    juce::String kind;
};

/** True exactly when version text a is newer than b: both are split at every ".", the shorter
    is padded with "0" pieces, and the pieces are compared in order as leading integers. */
bool isNewerVersion (const juce::String& a, const juce::String& b);

/** Fetches the maker's news document for this product once per instance on its own thread,
    keeps it in the news cache file and derives from it at most one notice: the update notice,
    when the document announces a version newer than the product's.

    The download is bounded (connect time, an overall deadline, body size, redirects, http(s)
    only) and cancelled by the destructor, so removing an instance never waits for a slow or
    stalled server. Only a complete answer with status 200 that is a news document replaces the
    cache; anything else leaves the cache and the records as they were. */
class PluginNotifications : public juce::Thread
{
public:
    explicit PluginNotifications (const juce::String& newsIdentifier);
    ~PluginNotifications() override;

    /** Reads a fresh cache at once and starts the download; does nothing when news is off.
        Message thread, once, before the service's thread has started. */
    void checkAtStartUp();

    /** Rebuilds the records from the cache file; may raise the unread flag. */
    void parseCache();

    int getNumRecords() const;
    /** A copy of the records, taken under their lock. */
    juce::Array<NotificationRecord> getRecords() const;

    bool hasUnreadNews() const noexcept { return hasUnread.load() != 0; }
    void clearUnread() noexcept { hasUnread.store (0); }

    /** The address the download asks (empty before the start-up check or with news off). */
    juce::String getRequestAddress() const { return requestAddress; }

    /** The version of this product that announced versions are compared with. */
    static constexpr const char* productVersion = "1.0.0";

    const juce::String newsIdentifier;

private:
    void run() override;
    bool storeInCache (const juce::String& text);

    std::atomic<int> hasUnread { 0 };     // raised by the news thread, cleared by the message thread

    // Message thread in checkAtStartUp; the news thread does not touch it.
    PluginSettings settings;

    // Set by checkAtStartUp before the thread starts; only read afterwards.
    juce::File cacheFile;
    juce::String requestAddress;

    NewsRequest request;                  // run by the news thread, cancelled by the destructor

    juce::Array<NotificationRecord> records;   // guarded by recordsLock
    juce::CriticalSection recordsLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginNotifications)
};

} // namespace vantle
