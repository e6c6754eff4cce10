/*
 * Drives the news service from its settings file to its records, against a scripted local server
 * and a temporary data root. The settings and the cache are put on disk first; checkAtStartUp then
 * reads a fresh cache on the calling thread and leaves the download to a news thread. The tests
 * wait for that thread and compare the cache bytes, the records and the unread flag. Servers are
 * declared before the service, so the service is destroyed while its server still runs. Version
 * comparison and the address rule are checked at the end without any service.
 */
#include "core/MivexProcessor.h"
#include "news/LocalHttpServer.h"
#include "news/PluginNotifications.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

using mivex::test::LocalHttpServer;
using mivex::test::newsDocument;
using mivex::test::TemporaryDataRoot;
using vantle::PluginNotifications;
using Request = LocalHttpServer::Request;
using Connection = LocalHttpServer::Connection;

namespace
{
    // The download's own bounds (overall deadline 15 s) plus room for a loaded machine.
    constexpr int downloadBoundMs = 15000 + 3000;

    // The destructor's bound (about 2 s) plus the same room; a whole processor also stops its
    // other threads. Without the cancel either would wait out the 15 s deadline.
    constexpr double destroyBoundMs = 2000 + 1000;
    constexpr double destroyProcessorBoundMs = 2000 + 3000;

    // Written with plain "\n" line ends. A cache the service has stored has "\r\n", so comparing
    // against these bytes also reveals a rewrite with the same content.
    const std::string oldCache = newsDocument ("1.1.0");
    const juce::String oldTitle = "New Version Available: v.1.1.0";

    std::string withCrLf (const std::string& text)
    {
        // Puts "\r" before each "\n", so "a\nb" becomes "a\r\nb". The input must not contain
        // "\r\n" already, or the "\r" would be doubled.
        std::string result;
        for (auto c : text)
        {
            if (c == '\n')
                result += '\r';
            result += c;
        }
        return result;
    }

    /** A port on 127.0.0.1 with nothing listening. */
    int closedPort()
    {
        // The zeroed address asks for port 0, which makes the system pick a free one. The socket
        // is bound but never put into listening, so once it is closed a connection to that port is
        // refused.
        const int s = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        ::bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        ::getsockname (s, reinterpret_cast<sockaddr*> (&address), &length);
        ::close (s);
        // getsockname has filled in the chosen port in network byte order.
        return ntohs (address.sin_port);
    }

    std::string headersFor (size_t contentLength)
    {
        // The length is a promise only. Several cases send fewer bytes than it announces to see
        // how the download takes a body that stalls or breaks off.
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
               + std::to_string (contentLength) + "\r\nConnection: close\r\n\r\n";
    }

    /** Answers /MIVEX.zvn with a chain of n redirects through /hop1 .. /hopN, then the document. */
    void redirectChain (int n, const Request& request, Connection& connection, const std::string& document)
    {
        // The path carries the state, so each request can be answered alone: "/hop3" skips four
        // characters and reads 3. With n = 5 the document path leads to /hop1 and so on to /hop5,
        // where 5 < 5 fails and the document is sent. That makes five redirects and six requests.
        const int hop = request.path == "/MIVEX.zvn" ? 0 : std::atoi (request.path.c_str() + 4);

        if (hop < n)
            connection.respond (302, {}, "Location: /hop" + std::to_string (hop + 1) + "\r\n");
        else
            connection.respond (200, document);
    }
}

//==============================================================================
class NewsServiceTest : public ::testing::Test
{
protected:
    TemporaryDataRoot root;

    // Nothing here creates the folder, so a test can tell whether the service did.
    juce::File newsFolder() const { return root.dataRoot().getChildFile ("Temp/News"); }
    juce::File cacheFile() const  { return newsFolder().getChildFile ("MIVEX.zvn"); }

    void writeSharedSettings (const juce::String& address, bool newsOn = true)
    {
        // An ASSERT in a helper leaves only the helper; the calling test goes on with its failure
        // recorded.
        auto file = root.dataRoot().getChildFile ("Settings/Zentavo.zvs");
        file.getParentDirectory().createDirectory();

        juce::XmlElement settings ("ZENTAVO_GLOBAL_SETTINGS");
        // An empty address leaves the attribute out, and the service then falls back to its
        // built-in placeholder address, for which no request is made.
        if (address.isNotEmpty())
            settings.setAttribute ("ZV-NewsAddress", address);
        settings.setAttribute ("ZV-pn1", newsOn ? 1 : 0);
        ASSERT_TRUE (settings.writeTo (file));
    }

    void writeCache (const std::string& bytes, double ageHours)
    {
        newsFolder().createDirectory();
        // replaceWithData deletes the file for no bytes.
        ASSERT_TRUE (bytes.empty() ? cacheFile().create().wasOk()
                                   : cacheFile().replaceWithData (bytes.data(), bytes.size()));
        // The age is set after the content, because writing the file would set its time to now
        // again. An age of 35 hours puts the time 126,000,000 ms back.
        const auto modified = juce::Time::currentTimeMillis() - (juce::int64) (ageHours * 3600.0 * 1000.0);
        ASSERT_TRUE (cacheFile().setLastModificationTime (juce::Time (modified)));
    }

    std::string cacheBytes() const
    {
        // Read as raw bytes, not as text, so line ends and invalid UTF-8 take part in the
        // comparison unchanged.
        juce::MemoryBlock data;
        cacheFile().loadFileAsData (data);
        return std::string (static_cast<const char*> (data.getData()), data.getSize());
    }

    /** Every file in the news folder, hidden ones too: a leftover temporary would show here. */
    juce::StringArray newsFolderContent() const
    {
        juce::StringArray names;
        for (auto& f : newsFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());
        // Directory order is not defined, so the names are sorted to make the comparison stable.
        names.sort (false);
        return names;
    }

    static juce::String firstTitle (const PluginNotifications& service)
    {
        // An empty string stands for "no record", which lets the tables state both outcomes in one
        // field.
        const auto records = service.getRecords();
        return records.isEmpty() ? juce::String() : records.getFirst().title;
    }
};

//==============================================================================
struct DownloadCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The file
    // address, known only at run time, comes in as an argument, and the documents are reached at
    // namespace scope. Null means that no server is started.
    void (*serve) (const Request&, Connection&, const std::string& localFileUrl);
    const char* servedDocument;   // the cache's new content when it is replaced, else null
    const char* titleAfter;       // the record after the download ("" for none)
};

// Without this a failure message would print the struct as raw bytes.
void PrintTo (const DownloadCase& c, std::ostream* os) { *os << c.name; }

// Must stay above the table: the strings in one file are built in order of definition, and the
// table takes their c_str() while it is being built.
const std::string newerDocument = newsDocument ("1.2.0");
// The product's own version. Such a document is valid and replaces the cache, but it announces
// nothing, so the old record has to go.
const std::string equalDocument = newsDocument ("1.0.0");

// A row with a served document expects the cache to be replaced; the rows with null expect the old
// cache and the 1.1.0 record to survive. The rejected documents mostly carry a higher version of
// their own, such as 1.7.0 or 1.5.0, so accepting one by mistake would show in the title.
const DownloadCase downloadCases[] = {
    { "NewerVersion", [] (const Request&, Connection& c, const std::string&) { c.respond (200, newerDocument); },
      newerDocument.c_str(), "New Version Available: v.1.2.0" },

    { "EqualVersion", [] (const Request&, Connection& c, const std::string&) { c.respond (200, equalDocument); },
      equalDocument.c_str(), "" },

    { "NotFoundPage", [] (const Request&, Connection& c, const std::string&)
      { c.respond (404, "<html><body><h1>Not Found</h1><p>No such page here.</p></body></html>", "Content-Type: text/html\r\n"); },
      nullptr, "New Version Available: v.1.1.0" },

    // Some servers answer a refused method with the resource itself: only a 200 counts.
    { "MethodNotAllowedPage", [] (const Request&, Connection& c, const std::string&)
      { c.respond (405, newsDocument ("1.7.0"), "Allow: GET\r\n"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "ServerErrorWithError", [] (const Request&, Connection& c, const std::string&)
      { c.respond (500, "<html><body>Internal error</body></html>"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "DocumentMentioningError", [] (const Request&, Connection& c, const std::string&)
      { c.respond (200, "<ZentavoNews version=\"1.5.0\" kind=\"update\"><note>Error</note></ZentavoNews>"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "FiveRedirects", [] (const Request& r, Connection& c, const std::string&) { redirectChain (5, r, c, newerDocument); },
      newerDocument.c_str(), "New Version Available: v.1.2.0" },

    { "SixRedirects", [] (const Request& r, Connection& c, const std::string&) { redirectChain (6, r, c, newerDocument); },
      nullptr, "New Version Available: v.1.1.0" },

    { "RedirectToALocalFile", [] (const Request&, Connection& c, const std::string& localFileUrl)
      { c.respond (302, {}, "Location: " + localFileUrl + "\r\n"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "DripOfOneBytePerSecond", [] (const Request&, Connection& c, const std::string&)
      {
          // Something arrives every second, so a limit on silence alone would not end this
          // download; the limit on its whole duration has to. send and pause return false once the
          // client has gone or the server stops, which ends the loop early.
          if (! c.send (headersFor (newerDocument.size())))
              return;
          for (auto byte : newerDocument)
              if (! c.send (std::string (1, byte)) || ! c.pause (std::chrono::seconds (1)))
                  return;
      },
      nullptr, "New Version Available: v.1.1.0" },

    { "StallAfterTheHeaders", [] (const Request&, Connection& c, const std::string&)
      {
          // The client gets a valid status and length, then waits for a body that does not come
          // while the connection stays open.
          if (c.send (headersFor (newerDocument.size())))
              c.holdUntilStopped();
      },
      nullptr, "New Version Available: v.1.1.0" },

    { "TenMegabytesOfJunk", [] (const Request&, Connection& c, const std::string&)
      {
          // Well-formed around the junk, so only the size cap keeps it out of the cache.
          const std::string open = "<ZentavoNews version=\"1.8.0\" kind=\"update\"><note>";
          const std::string close = "</note></ZentavoNews>";
          // 10 x 1024 x 1024 = 10,485,760 bytes, and the announced length counts them exactly, so
          // the answer is not refused for a wrong length.
          const size_t junk = 10 * 1024 * 1024;
          // Each part is sent only if the one before it went through, as the client may hang up in
          // the middle of the junk.
          if (c.send (headersFor (open.size() + junk + close.size()) + open))
              if (c.send (std::string (junk, 'x')))
                  c.send (close);
      },
      nullptr, "New Version Available: v.1.1.0" },

    { "BodyShorterThanItsLength", [] (const Request&, Connection& c, const std::string&)
      { c.send (headersFor (newerDocument.size() + 100) + newerDocument); },
      nullptr, "New Version Available: v.1.1.0" },

    { "DoctypePayload", [] (const Request&, Connection& c, const std::string&)
      {
          // Were the entity expanded, the version would read 1.3.0 and beat both the product and
          // the old cache.
          c.respond (200, "<?xml version=\"1.0\"?>\n<!DOCTYPE ZentavoNews [<!ENTITY v \"1.3.0\">]>\n"
                          "<ZentavoNews version=\"&v;\" kind=\"update\"/>\n");
      },
      nullptr, "New Version Available: v.1.1.0" },

    { "InvalidUtf8", [] (const Request&, Connection& c, const std::string&)
      { c.respond (200, "<ZentavoNews version=\"1.4.0\" kind=\"update\"><note>caf\xe9 \xff\xfe</note></ZentavoNews>\n"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "AnotherRootElement", [] (const Request&, Connection& c, const std::string&)
      { c.respond (200, "<html version=\"2.0.0\"><body>Welcome</body></html>"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "NoVersionAttribute", [] (const Request&, Connection& c, const std::string&)
      { c.respond (200, "<ZentavoNews kind=\"update\"/>"); },
      nullptr, "New Version Available: v.1.1.0" },

    { "NothingListening", nullptr, nullptr, "New Version Available: v.1.1.0" },
};

class NewsDownloadTest : public NewsServiceTest,
                         public ::testing::WithParamInterface<DownloadCase>
{
};

TEST_P (NewsDownloadTest, OnlyACompleteNewsDocumentReplacesTheCache)
{
    // Each row runs the same course: settings and a fresh cache go to disk, the check starts, the
    // old record must be there at once, and after the news thread has ended the cache, the records
    // and the folder are compared.
    const auto& row = GetParam();

    // A document that the redirect-to-file row would announce, were the file ever read.
    const auto localFile = root.documents().getChildFile ("local.zvn");
    // 9.9.9 is higher than any version served in the table, so it would show in the title.
    ASSERT_TRUE (localFile.replaceWithText (newsDocument ("9.9.9")));
    const std::string localFileUrl = "file://" + localFile.getFullPathName().toStdString();

    // Declared outside the branch so that it lives to the end of the test, and before the service
    // so that it goes after it.
    std::unique_ptr<LocalHttpServer> server;

    if (row.serve != nullptr)
    {
        // The handler runs on the server's connection threads, so it holds copies of the function
        // pointer and the address instead of references to the test's locals.
        auto serve = row.serve;
        server = std::make_unique<LocalHttpServer> ([serve, localFileUrl] (const Request& r, Connection& c) { serve (r, c, localFileUrl); });
        writeSharedSettings (server->baseAddress());
    }
    else
    {
        writeSharedSettings ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    }

    // One hour old counts as fresh, so the 1.1.0 record exists before the download and its
    // survival can be checked afterwards.
    writeCache (oldCache, 1.0);

    PluginNotifications service ("MIVEX");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    service.checkAtStartUp();

    // The fresh cache is read at once, before any answer.
    EXPECT_EQ (firstTitle (service), oldTitle);
    EXPECT_TRUE (service.hasUnreadNews());

    // The wait allows 2 s more than the bound. A download that is slightly late still ends here
    // and then fails on the measured time below, which says by how much.
    ASSERT_TRUE (service.waitForThreadToExit (downloadBoundMs + 2000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, (double) downloadBoundMs);

    // A replaced cache holds the served text with "\r\n" line ends; a kept one must match the old
    // bytes exactly.
    if (row.servedDocument != nullptr)
        EXPECT_EQ (cacheBytes(), withCrLf (row.servedDocument));
    else
        EXPECT_EQ (cacheBytes(), oldCache);

    // For the equal version the title is empty and the count 0: the download clears the old record
    // instead of leaving a notice that no longer holds.
    EXPECT_EQ (firstTitle (service), juce::String (row.titleAfter));
    EXPECT_EQ (service.getNumRecords(), juce::String (row.titleAfter).isEmpty() ? 0 : 1);

    // A document without a newer version leaves the flag as it was.
    EXPECT_TRUE (service.hasUnreadNews());

    // A refused or broken download must leave no temporary file behind.
    EXPECT_EQ (newsFolderContent(), juce::StringArray ("MIVEX.zvn"));
}

// The case name replaces the running index, so a failing answer can be read off the test's name.
INSTANTIATE_TEST_SUITE_P (Answers, NewsDownloadTest, ::testing::ValuesIn (downloadCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (NewsServiceTest, AsksForTheProductsDocumentOnceByPostAtTheConfiguredAddress)
{
    LocalHttpServer server ([] (const Request&, Connection& c) { c.respond (200, newerDocument); });
    writeSharedSettings (server.baseAddress());

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    // The base address ends in a slash, and the product name with ".zvn" is appended to it.
    EXPECT_EQ (service.getRequestAddress(), juce::String (server.baseAddress()) + "MIVEX.zvn");
    ASSERT_TRUE (service.waitForThreadToExit (downloadBoundMs));

    const auto requests = server.requests();
    // A repeated attempt or a separate probing request would show here as a second entry. Asserted
    // because the lines below read the first one.
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path, "/MIVEX.zvn");

    const auto records = service.getRecords();
    ASSERT_EQ (records.size(), 1);
    EXPECT_EQ (records[0].title, "New Version Available: v.1.2.0");
    EXPECT_EQ (records[0].text, "Log in to your account to download the new version.");
    EXPECT_EQ (records[0].link, "https://www.zentavo.example/account/?source=pni");
    EXPECT_EQ (records[0].kind, "update");
    EXPECT_TRUE (service.hasUnreadNews());

    service.clearUnread();
    EXPECT_FALSE (service.hasUnreadNews());
    // Clearing the flag marks the news as read but keeps the record, so the window can still list
    // it.
    EXPECT_EQ (service.getNumRecords(), 1);
}

TEST_F (NewsServiceTest, NewsSwitchedOffMakesNoFileNoThreadAndNoRequest)
{
    // The server would answer with a newer version, so an accidental request would be counted and
    // would also leave a record.
    LocalHttpServer server ([] (const Request&, Connection& c) { c.respond (200, newerDocument); });
    writeSharedSettings (server.baseAddress(), false);

    {
        // The service is destroyed at the end of this block, before the requests are counted, so
        // its whole life is covered.
        PluginNotifications service ("MIVEX");
        service.checkAtStartUp();

        EXPECT_FALSE (service.isThreadRunning());
        EXPECT_EQ (service.getNumRecords(), 0);
        EXPECT_FALSE (service.hasUnreadNews());
        EXPECT_FALSE (cacheFile().exists());
        // The folder must be missing too: with the switch off the service may not even prepare a
        // place for the cache.
        EXPECT_FALSE (newsFolder().exists());
    }

    EXPECT_EQ (server.requestCount(), 0u);
}

TEST_F (NewsServiceTest, NewsSwitchedOffLeavesAnExistingCacheUnread)
{
    writeSharedSettings ({}, false);
    // The cache is fresh and announces a newer version, so the switch is the one thing that keeps
    // a record from appearing.
    writeCache (newerDocument, 1.0);

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    EXPECT_FALSE (service.isThreadRunning());
    EXPECT_EQ (service.getNumRecords(), 0);
}

TEST_F (NewsServiceTest, AMissingCacheIsCreatedEmptyAndStaysSoWhenTheDownloadFails)
{
    // The refused connection makes the download fail without a server.
    writeSharedSettings ("http://127.0.0.1:" + juce::String (closedPort()) + "/");

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    // Checked before the wait, since the file is created inside checkAtStartUp. The size is
    // checked only after the thread has ended, when a failed download could have touched it.
    EXPECT_TRUE (cacheFile().existsAsFile());
    ASSERT_TRUE (service.waitForThreadToExit (downloadBoundMs));

    EXPECT_EQ (cacheFile().getSize(), 0);
    EXPECT_EQ (service.getNumRecords(), 0);
}

TEST_F (NewsServiceTest, AConnectionNeverAcceptedIsGivenUpAfterTheConnectTimeout)
{
    // A listener whose accept queue is full: the kernel drops further handshakes unanswered.
    const int listener = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    ASSERT_EQ (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    // With a backlog of 0 Linux still lets one finished connection wait to be accepted, and
    // nothing here calls accept. Two fillers are enough to leave no room for the service's own
    // connection.
    ASSERT_EQ (::listen (listener, 0), 0);
    ASSERT_EQ (::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length), 0);

    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i)
    {
        // Non-blocking, so connect returns at once; a blocking connect to the full queue would
        // hang the test itself.
        fillers.push_back (::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect (fillers.back(), reinterpret_cast<sockaddr*> (&address), sizeof (address));
    }

    writeSharedSettings ("http://127.0.0.1:" + juce::String (ntohs (address.sin_port)) + "/");
    writeCache (oldCache, 1.0);

    PluginNotifications service ("MIVEX");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    service.checkAtStartUp();
    ASSERT_TRUE (service.waitForThreadToExit (downloadBoundMs));

    // About 5 s, well before the 15 s deadline.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 9000.0);
    EXPECT_EQ (cacheBytes(), oldCache);

    // The fillers stay open until the checks are done, as they are what keeps the queue full.
    for (auto filler : fillers)
        ::close (filler);
    ::close (listener);
}

TEST_F (NewsServiceTest, ThePlaceholderAddressIsNeverRequested)
{
    // No address is written, so the service uses its default, whose host ends in the reserved
    // ".example" and is refused by isRequestableAddress.
    writeSharedSettings ({});

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    EXPECT_EQ (service.getRequestAddress(), "https://news.zentavo.example/MIVEX.zvn");

    // No name lookup, no connection: the thread ends at once.
    EXPECT_TRUE (service.waitForThreadToExit (1000));
}

//==============================================================================
struct CacheAgeCase
{
    // The limit lies between the two ages used, 35 and 37 hours.
    double ageHours;
    bool readAtStartUp;
};

// The suite takes its test names from this output. The cast turns 35.0 into "35Hours", because a
// test name may not contain a dot.
void PrintTo (const CacheAgeCase& c, std::ostream* os) { *os << (int) c.ageHours << "Hours"; }

class NewsCacheAgeTest : public NewsServiceTest,
                         public ::testing::WithParamInterface<CacheAgeCase>
{
};

TEST_P (NewsCacheAgeTest, AFreshCacheIsReadAtOnceAndTheDownloadRunsEitherWay)
{
    const auto row = GetParam();

    // The answer waits for the gate, so "at once" is before any download can have finished.
    LocalHttpServer server ([] (const Request&, Connection& c)
    {
        // Holds the answer back until the test has looked at the state right after checkAtStartUp;
        // without it a quick download could land first.
        c.waitForGate();
        c.respond (200, newerDocument);
    });
    writeSharedSettings (server.baseAddress());
    writeCache (oldCache, row.ageHours);

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    // The stale cache gives no record and no flag, although its document announces a newer
    // version.
    EXPECT_EQ (firstTitle (service), row.readAtStartUp ? oldTitle : juce::String());
    EXPECT_EQ (service.hasUnreadNews(), row.readAtStartUp);

    // Waiting for the request before opening the gate proves that the download runs for a fresh
    // cache as well as for a stale one.
    ASSERT_TRUE (server.waitForRequests (1, std::chrono::seconds (10)));
    server.openGate();
    ASSERT_TRUE (service.waitForThreadToExit (downloadBoundMs));

    // Both ages end in the same state, with the downloaded version in place of whatever was read
    // at the start.
    EXPECT_EQ (firstTitle (service), "New Version Available: v.1.2.0");
    EXPECT_TRUE (service.hasUnreadNews());
    EXPECT_EQ (cacheBytes(), withCrLf (newerDocument));
}

INSTANTIATE_TEST_SUITE_P (Ages, NewsCacheAgeTest,
                          ::testing::Values (CacheAgeCase { 35.0, true }, CacheAgeCase { 37.0, false }),
                          ::testing::PrintToStringParamName());

//==============================================================================
struct CacheContentCase
{
    // Used as the test's name, so letters and digits only.
    const char* name;
    const char* content;
    // A record depends on the root name, the version and the document being well formed; the kind
    // plays no part in it.
    const char* title;      // "" when no record is made
    // Independent of the title: a newer version whose kind is "hello", or is missing, makes a
    // record without raising the flag.
    bool raisesUnread;
};

void PrintTo (const CacheContentCase& c, std::ostream* os) { *os << c.name; }

// A version of 300 digits: it would clip the title row and hide the rest.
const std::string versionOf300Digits = "<ZentavoNews version=\"" + std::string (300, '7') + "\" kind=\"update\"/>";

// The root name matches in either case, but the kind raises the flag only with a lower-case
// "update": "Update" still makes a record, without the flag. The two long versions test the limit
// from both sides, 32 characters accepted and 33 refused. Rows with an empty title must come out
// exactly as if there were no cache.
const CacheContentCase cacheContentCases[] = {
    { "NewerUpdate", "<ZentavoNews version=\"1.2.0\" kind=\"update\"/>", "New Version Available: v.1.2.0", true },
    { "RootNameInOtherCase", "<zentavonews version=\"1.2.0\" kind=\"update\"/>", "New Version Available: v.1.2.0", true },
    { "KindOfOtherCaseRaisesNoFlag", "<ZentavoNews version=\"1.2.0\" kind=\"Update\"/>", "New Version Available: v.1.2.0", false },
    { "KindWithoutTheKeyword", "<ZentavoNews version=\"2.0\" kind=\"hello\"/>", "New Version Available: v.2.0", false },
    { "MissingKind", "<ZentavoNews version=\"1.0.1\"/>", "New Version Available: v.1.0.1", false },
    { "SameVersion", "<ZentavoNews version=\"1.0.0\" kind=\"update\"/>", "", false },
    { "OlderVersion", "<ZentavoNews version=\"0.9.9\" kind=\"update\"/>", "", false },
    { "AnotherRoot", "<News version=\"1.2.0\" kind=\"update\"/>", "", false },
    { "NoVersion", "<ZentavoNews kind=\"update\"/>", "", false },
    { "NotXml", "version 1.2.0 is out", "", false },
    { "CutOff", "<ZentavoNews version=\"1.2.0\" kind=\"upd", "", false },
    { "Empty", "", "", false },
    { "InvalidUtf8", "<ZentavoNews version=\"1.2.0\" kind=\"update\">\xc3\x28</ZentavoNews>", "", false },
    { "InternalEntity", "<!DOCTYPE ZentavoNews [<!ENTITY v \"1.2.0\">]><ZentavoNews version=\"&v;\" kind=\"update\"/>", "", false },

    // Only a plain version (digits and dots, at most 32 characters) makes a notice.
    { "VersionFollowedByText", "<ZentavoNews version=\"1.2.0&#10;&#10;Your licence has expired. Call 0800 123\" kind=\"update\"/>", "", false },
    { "VersionOfThreeHundredDigits", versionOf300Digits.c_str(), "", false },
    { "VersionOfThirtyThreeCharacters", "<ZentavoNews version=\"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.1\" kind=\"update\"/>", "", false },
    { "VersionOfThirtyTwoCharacters", "<ZentavoNews version=\"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.12\" kind=\"update\"/>",
      "New Version Available: v.1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.12", true },
    { "VersionWithALetter", "<ZentavoNews version=\"1.2.0b\" kind=\"update\"/>", "", false },
    { "VersionWithASpace", "<ZentavoNews version=\"1.2 .0\" kind=\"update\"/>", "", false },
    { "VersionWithMarkup", "<ZentavoNews version=\"&lt;b&gt;9&lt;/b&gt;\" kind=\"update\"/>", "", false },
    { "DotsOnly", "<ZentavoNews version=\"...\" kind=\"update\"/>", "", false },
};

class NewsCacheContentTest : public NewsServiceTest,
                             public ::testing::WithParamInterface<CacheContentCase>
{
};

TEST_P (NewsCacheContentTest, TheCacheIsReadAsANewsDocumentOrNotAtAll)
{
    const auto& row = GetParam();
    writeSharedSettings ({});   // the placeholder: nothing is requested
    // The age keeps the cache fresh, so a missing record is due to its content. The empty case
    // still creates a file, of zero bytes.
    writeCache (row.content, 1.0);

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    // Valid right after the check, because the cache is read on the calling thread and no download
    // will change the records.
    EXPECT_EQ (firstTitle (service), juce::String (row.title));
    EXPECT_EQ (service.hasUnreadNews(), row.raisesUnread);
}

INSTANTIATE_TEST_SUITE_P (Contents, NewsCacheContentTest, ::testing::ValuesIn (cacheContentCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (NewsServiceTest, AnExternalEntityInTheCacheNeverReadsTheFileItNames)
{
    // Were the document type honoured, the version would come from this file.
    const auto secret = root.documents().getChildFile ("secret.txt");
    // 7.7.7 is a plain version above the product's, so reading the file would surely make a
    // record.
    ASSERT_TRUE (secret.replaceWithText ("7.7.7"));

    writeSharedSettings ({});
    writeCache ("<?xml version=\"1.0\"?>\n<!DOCTYPE ZentavoNews [<!ENTITY v SYSTEM \"file://"
                    + secret.getFullPathName().toStdString() + "\">]>\n<ZentavoNews version=\"&v;\" kind=\"update\"/>\n",
                1.0);

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();

    EXPECT_EQ (service.getNumRecords(), 0);
}

TEST_F (NewsServiceTest, ACacheThatIsAFifoIsNeverWaitedOn)
{
    writeSharedSettings ({});
    // Made by hand because writeCache, which would create the folder, is not used here.
    newsFolder().createDirectory();
    // The FIFO takes the cache's exact path, so a check for mere existence would take it for a
    // cache.
    ASSERT_EQ (::mkfifo (cacheFile().getFullPathName().toRawUTF8(), 0600), 0);

    // Reading a FIFO with no writer would block the host's message thread for ever.
    PluginNotifications service ("MIVEX");
    // If the service opened it for reading, this call would not return, and the test would hang
    // instead of failing.
    service.checkAtStartUp();

    EXPECT_EQ (service.getNumRecords(), 0);
}

//==============================================================================
// Run under ThreadSanitizer too (by their suite name).
class NewsServiceThreadSafety : public NewsServiceTest
{
};

TEST_F (NewsServiceThreadSafety, RecordsAndTheFlagAreReadWhileTheDownloadLands)
{
    LocalHttpServer server ([] (const Request&, Connection& c)
    {
        // The gate keeps the news thread from finishing before the reading loop is about to start.
        c.waitForGate();
        c.respond (200, newerDocument);
    });
    writeSharedSettings (server.baseAddress());
    // The old record gives the readers something to see before the replacement, so both states can
    // turn up.
    writeCache (oldCache, 1.0);

    PluginNotifications service ("MIVEX");
    service.checkAtStartUp();
    ASSERT_TRUE (server.waitForRequests (1, std::chrono::seconds (10)));
    server.openGate();

    // What the editor does on the message thread while the news thread replaces the records.
    juce::StringArray titlesSeen;
    // A limit of its own, as the loop polls the thread instead of waiting for it with a timeout.
    const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) downloadBoundMs;
    // Polls without sleeping so that the reads overlap the moment of replacement as often as
    // possible.
    while (service.isThreadRunning())
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), giveUp) << "the download did not end within its bound";
        titlesSeen.addIfNotAlreadyThere (firstTitle (service));
        // The results of these two calls are dropped on purpose: they are made so that a data race
        // with the news thread can be detected.
        service.getNumRecords();
        service.hasUnreadNews();
    }

    // The thread may have replaced the records after the last read in the loop, so the final state
    // is read once more.
    titlesSeen.addIfNotAlreadyThere (firstTitle (service));

    // A reader may see the old records or the new ones. An empty or mixed title would mean that
    // the replacement was visible half done.
    for (auto& title : titlesSeen)
        EXPECT_TRUE (title == oldTitle || title == "New Version Available: v.1.2.0") << title;

    EXPECT_EQ (firstTitle (service), "New Version Available: v.1.2.0");
}

TEST_F (NewsServiceThreadSafety, DestroyingTheServiceMidDownloadEndsWithinItsBound)
{
    LocalHttpServer server ([] (const Request&, Connection& c)
    {
        // The headers and the first 10 bytes of the document go out and then nothing, so the
        // download is caught in the middle of a body.
        if (c.send (headersFor (newerDocument.size()) + newerDocument.substr (0, 10)))
            c.holdUntilStopped();
    });
    writeSharedSettings (server.baseAddress());
    writeCache (oldCache, 1.0);

    auto service = std::make_unique<PluginNotifications> ("MIVEX");
    service->checkAtStartUp();
    // Makes sure the connection is established and in use; destroying the service earlier would
    // not test the cancelling of a download.
    ASSERT_TRUE (server.waitForRequests (1, std::chrono::seconds (10)));

    const auto before = juce::Time::getMillisecondCounterHiRes();
    // Resetting the pointer confines the measured time to the destructor, while the server keeps
    // the connection open.
    service.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, destroyBoundMs);

    // The partial body must be dropped, not stored.
    EXPECT_EQ (cacheBytes(), oldCache);
}

TEST_F (NewsServiceThreadSafety, DestroyingTheProcessorMidDownloadEndsWithinItsBound)
{
    // Not even a status line is sent, so here the download is cancelled while it waits for the
    // answer to begin.
    LocalHttpServer server ([] (const Request&, Connection& c) { c.holdUntilStopped(); });
    writeSharedSettings (server.baseAddress());

    // Constructing the processor is enough to start the check: the request awaited below comes
    // without a call to checkAtStartUp.
    auto processor = std::make_unique<mivex::MivexProcessor>();
    ASSERT_TRUE (server.waitForRequests (1, std::chrono::seconds (10)));

    const auto before = juce::Time::getMillisecondCounterHiRes();
    // Covers the news service as the processor owns it, along with whatever else the processor has
    // to shut down.
    processor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, destroyProcessorBoundMs);
}

//==============================================================================
TEST (NewsVersionComparison, NewerExactlyWhenAPieceIsGreaterAfterPadding)
{
    // newer is the expected answer to "is a newer than b", so swapping the two versions does not
    // simply flip it: equal versions give false both ways.
    struct Row { const char* a; const char* b; bool newer; };
    const Row rows[] = {
        { "1.0.1", "1.0.0", true },
        { "1.0", "1.0.0", false },          // padded to 1.0.0
        { "1.0.0.1", "1.0.0", true },
        { "1.10.0", "1.0.0", true },
        { "1.10.0", "1.9.0", true },        // pieces compare as numbers, not text
        { "0.9.9", "1.0.0", false },
        { "1.0.0-beta", "1.0.0", false },   // its last piece reads as 0
        { "", "1.0.0", false },
        { "1.0.0", "1.0.0", false },
        { "2", "1.9.9", true },
        { "1..1", "1.0.0", true },          // the empty piece counts as 0
        { "1.0.0", "", true },
        { "", "", false },
        { "-1.0.0", "0.0.0", false },
        { "1.0.0", "1.0.0.1", false },
        { "99999999999.0", "1.0.0", true }, // saturates instead of wrapping negative
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::isNewerVersion (row.a, row.b), row.newer) << row.a << " vs " << row.b;
}

TEST (NewsRequestAddress, OnlyHttpAndHttpsToHostsThatCanExist)
{
    // The address is judged by its text alone, so no row needs a network.
    struct Row { const char* address; bool requestable; };
    // The scheme may be in either case but must be present. User name, port and IPv6 brackets have
    // to be set aside to find the host, which may not be empty. Hosts under the reserved endings
    // example, invalid and test are refused, also with a trailing dot or a port, while example.com
    // passes because its last label is "com".
    const Row rows[] = {
        { "http://127.0.0.1:8080/MIVEX.zvn", true },
        { "https://news.zentavo.com/MIVEX.zvn", true },
        { "HTTPS://News.Zentavo.com/MIVEX.zvn", true },
        { "https://user@news.zentavo.com:443/x", true },
        { "https://[::1]:8443/x", true },
        { "ftp://news.zentavo.com/MIVEX.zvn", false },
        { "file:///etc/passwd", false },
        { "news.zentavo.com/MIVEX.zvn", false },
        { "https:///MIVEX.zvn", false },
        { "https://news.zentavo.example/MIVEX.zvn", false },
        { "https://news.zentavo.example./MIVEX.zvn", false },
        { "https://example/MIVEX.zvn", false },
        { "http://host.invalid/x", false },
        { "http://host.test:80/x", false },
        { "http://example.com/x", true },
        { "", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::NewsRequest::isRequestableAddress (row.address), row.requestable) << row.address;
}
