// The news cache, as the news service reads it at start-up and after a download: any bytes give
// at most the one update notice.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& notifications = session.processor->notifications;

    // The processor's start-up check ran with news on: the service knows its cache file.
    mivex::fuzz::writeInput (juce::File (session.processor->settings.notificationsCacheFile()), data, size);
    notifications.parseCache();

    const auto records = notifications.getRecords();

    if (records.size() > 1)
        mivex::fuzz::fail ("more than one notice");

    if (records.size() == 1 && ! records[0].title.startsWith ("New Version Available: v."))
        mivex::fuzz::fail ("a notice that is not the update notice");

    notifications.clearUnread();
    session.checkNothingWrittenOutside();
    return 0;
}
