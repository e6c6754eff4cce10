#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mivex::test
{

/** A small HTTP/1.1 server on 127.0.0.1 with a port of the system's choosing, for the tests of
    the news download. Every connection is served on its own thread by the test's handler, which
    writes whatever bytes it likes (well-formed answers, drips, stalls, floods). The destructor
    ends every connection and joins every thread. */
class LocalHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string path;
    };

    class Connection
    {
    public:
        /** Writes raw bytes; false once the client has gone or the server is stopping. */
        bool send (const std::string& bytes);

        /** A complete answer with a Content-Length header; the connection closes after it. */
        bool respond (int status, const std::string& body, const std::string& extraHeaders = {});

        /** Sleeps; false when the server stops meanwhile. */
        bool pause (std::chrono::milliseconds duration);

        /** Holds the connection open until the server stops. */
        void holdUntilStopped();

        /** Waits until the test opens the server's gate (or the server stops). */
        void waitForGate();

    private:
        friend class LocalHttpServer;
        Connection (LocalHttpServer& owner, int socket) : server (owner), fd (socket) {}

        LocalHttpServer& server;
        int fd;
    };

    using Handler = std::function<void (const Request&, Connection&)>;

    explicit LocalHttpServer (Handler handler);
    ~LocalHttpServer();

    int port() const { return boundPort; }

    /** "http://127.0.0.1:<port>/" */
    std::string baseAddress() const;

    /** The requests received so far (any thread). */
    std::vector<Request> requests() const;
    size_t requestCount() const;

    /** Waits until at least n requests have come in; false after the timeout. */
    bool waitForRequests (size_t n, std::chrono::milliseconds timeout) const;

    /** Releases every handler waiting in Connection::waitForGate. */
    void openGate();

    LocalHttpServer (const LocalHttpServer&) = delete;
    LocalHttpServer& operator= (const LocalHttpServer&) = delete;

private:
    void acceptLoop();
    void serve (int socket);
    bool stopping() const { return stopRequested.load(); }

    Handler handler;
    int listener = -1;
    int boundPort = 0;

    std::atomic<bool> stopRequested { false };
    bool gateOpen = false;                       // guarded by lock

    mutable std::mutex lock;
    mutable std::condition_variable changed;     // requests, the gate and stopping
    std::vector<Request> received;               // guarded by lock
    std::vector<int> openSockets;                // guarded by lock
    std::vector<std::thread> connectionThreads;  // guarded by lock
    std::thread acceptThread;
};

/** A news document announcing a version, with "\n" line ends. */
std::string newsDocument (const std::string& version, const std::string& kind = "update");

} // namespace mivex::test
