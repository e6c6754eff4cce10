#include "news/PluginNotifications.h"

#include "core/vantle/XmlFiles.h"
#include "core/vantle/XmlReader.h"
#include "core/vantle/platform/RegularFile.h"
#include "news/NewsDocument.h"

namespace vantle
{
namespace
{
    const char* const productName = "MIVEX";
    const char* const makerName = "Zentavo";

    // A cache read at start-up saves the wait for the download; older news is not shown first.
    constexpr double freshCacheHours = 36.0;

    // The destructor's longest wait: a cancelled request ends within a tenth of a second.
    constexpr int stopTimeoutMs = 2000;

    // A cache is at most a capped answer with every line end widened to two bytes.
    constexpr juce::int64 maximumCacheBytes = 2 * 64 * 1024;

    /** The document's root when the text is a news document: our root tag (ignoring case) with a
        version attribute. The text is bounded and checked UTF-8 before it gets here; the guarded
        reader refuses any document type declaration, so nothing outside the text is ever read. */
    std::unique_ptr<juce::XmlElement> parseNewsDocument (const juce::String& text)
    {
        // A news document is one element with a note or two.
        XmlReadLimits limits;
        limits.maximumBytes = (size_t) maximumCacheBytes;
        limits.maximumDepth = 16;
        limits.maximumElements = 4096;

        if (text.isEmpty())
            return nullptr;

        auto root = parseXmlDocument (text, limits);

        if (root == nullptr || ! root->getTagName().equalsIgnoreCase (news::rootTag)
            || root->getStringAttribute (news::versionAttribute).trim().isEmpty())
            return nullptr;

        return root;
    }

    // The longest version a notice shows; the title row has room for this and more.
    constexpr int longestVersion = 32;

    /** A version as the notice's title shows it: digits and dots only (with one digit at least),
        not longer than longestVersion. Anything else the server sends is not a version. */
    bool isPlainVersion (const juce::String& version)
    {
        return version.isNotEmpty() && version.length() <= longestVersion && version.containsOnly ("0123456789.")
               && version.containsAnyOf ("0123456789");
    }

    /** Line feeds not already preceded by a carriage return become "\r\n"; lone returns stay. */
    juce::String withCrLfLineEnds (const juce::String& text)
    {
        return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    }
}

bool isNewerVersion (const juce::String& a, const juce::String& b)
{
    juce::StringArray piecesA, piecesB;
    piecesA.addTokens (a, ".", "");
    piecesB.addTokens (b, ".", "");

    while (piecesA.size() < piecesB.size()) piecesA.add ("0");
    while (piecesB.size() < piecesA.size()) piecesB.add ("0");

    for (int i = 0; i < piecesA.size(); ++i)
    {
        const auto pieceA = parseLeadingInt (piecesA[i]);
        const auto pieceB = parseLeadingInt (piecesB[i]);

        if (pieceA != pieceB)
            return pieceA > pieceB;
    }

    return false;
}

PluginNotifications::PluginNotifications (const juce::String& identifier)
    : juce::Thread ("ZentavoPN"),
      newsIdentifier (identifier),
      settings (productName, makerName),
      request (NewsRequestLimits {})
{
}

PluginNotifications::~PluginNotifications()
{
    signalThreadShouldExit();
    request.cancel();
    stopThread (stopTimeoutMs);
}

void PluginNotifications::checkAtStartUp()
{
    {
        const juce::ScopedLock lock (recordsLock);
        records.clear();
    }

    settings.loadSharedSettings();
    settings.loadProductSettings();

    if (! settings.getShared (settingsKeys::news))
        return;

    // With news off none of this runs: no news folder, no cache file, no thread, no request.
    requestAddress = settings.getShared (settingsKeys::newsAddress).trim()
                     + newsIdentifier + ".zvn";
    cacheFile = juce::File (settings.notificationsCacheFile());
    removeStaleTemporaries (cacheFile);

    if (cacheFile.existsAsFile())
    {
        const auto modified = cacheFile.getLastModificationTime().toMilliseconds();

        // A failed query gives time 0, so the cache counts as too old.
        const auto ageHours = (double) (juce::Time::currentTimeMillis() - modified) * 0.001 / 3600.0;

        if (modified > 0 && ageHours <= freshCacheHours)
            parseCache();
    }
    else if (! cacheFile.exists())
    {
        replaceFileAtomically (cacheFile, {});
    }

    startThread();
}

void PluginNotifications::run()
{
    if (threadShouldExit())
        return;

    const auto answer = request.post (requestAddress, juce::String (productName) + "/" + productVersion);

    if (threadShouldExit())
        return;

    // Error pages, redirect loops, cut-off and oversized answers all leave the cache alone.
    if (! answer.complete || answer.status != 200)
        return;

    const auto text = decodeUtf8 (answer.body.getData(), answer.body.getSize());

    if (text.isEmpty() || text.containsIgnoreCase ("error"))
        return;

    if (parseNewsDocument (text) == nullptr)
        return;

    if (threadShouldExit() || ! storeInCache (text))
        return;

    parseCache();
}

bool PluginNotifications::storeInCache (const juce::String& text)
{
    // Written to a hidden sibling and renamed over the cache: a reader never sees half a file.
    return replaceFileAtomically (cacheFile, withCrLfLineEnds (text));
}

void PluginNotifications::parseCache()
{
    juce::Array<NotificationRecord> parsed;
    bool raiseUnread = false;

    juce::MemoryBlock content;

    // Opened without blocking and only as a regular file: a FIFO in its place is never waited on.
    if (cacheFile != juce::File()
        && platform::readRegularFile (cacheFile, (size_t) maximumCacheBytes, platform::BoundedRead::whole, content))
    {
        if (auto root = parseNewsDocument (decodeUtf8 (content.getData(), content.getSize())))
        {
            const auto version = root->getStringAttribute (news::versionAttribute);
            const auto kind = root->getStringAttribute (news::kindAttribute);

            // A notice whose version is not a plain one is dropped: its text is not shown as a title.
            if (isPlainVersion (version) && isNewerVersion (version, productVersion))
            {
                parsed.add ({ "New Version Available: v." + version,
                              "Log in to your account to download the new version.",
                              juce::String (news::accountSite) + "/account/?source=pni",
                              kind });

                raiseUnread = kind.contains (news::updateKeyword);
            }
        }
    }

    {
        const juce::ScopedLock lock (recordsLock);
        records.swapWith (parsed);
    }

    if (raiseUnread)
        hasUnread.store (1);
}

int PluginNotifications::getNumRecords() const
{
    const juce::ScopedLock lock (recordsLock);
    return records.size();
}

juce::Array<NotificationRecord> PluginNotifications::getRecords() const
{
    const juce::ScopedLock lock (recordsLock);
    return records;
}

} // namespace vantle
