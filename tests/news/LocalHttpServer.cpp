/*
 * Serves HTTP on the loopback address, with the replies left to a handler the caller supplies. One
 * thread accepts connections and starts a thread for each, which reads a request head, records the
 * request and runs the handler with a Connection to answer through. One mutex and one condition
 * variable cover the recorded requests, the gate and the stop signal, so a change to any of them
 * wakes the waiters. Destruction raises the stop signal first, then ends the accept thread, then
 * the connection threads.
 */
#include "news/LocalHttpServer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mivex::test
{
namespace
{
    // The longest a polling loop sleeps before it looks at the stop signal again.
    constexpr int pollPeriodMs = 50;

    const char* reasonFor (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 404: return "Not Found";
            case 405: return "Method Not Allowed";
            case 500: return "Internal Server Error";
            default:  return "Status";
        }
    }
}

// Both values are pasted in unescaped, so they must not contain quotes, ampersands or angle
// brackets unless a broken document is wanted.
std::string newsDocument (const std::string& version, const std::string& kind)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZentavoNews version=\"" + version
           + "\" kind=\"" + kind + "\">\n  <note>Spring sale</note>\n</ZentavoNews>\n";
}

//==============================================================================
bool LocalHttpServer::Connection::send (const std::string& bytes)
{
    // A send may take fewer bytes than offered, so the loop goes on from what was really written.
    size_t sent = 0;

    while (sent < bytes.size())
    {
        if (server.stopping())
            return false;

        // Small pieces let a long body notice a stop between sends: 150000 bytes go as 65536,
        // 65536 and 18928 when each send takes its whole piece.
        const auto piece = std::min<size_t> (bytes.size() - sent, 64 * 1024);
        // Without MSG_NOSIGNAL, a client that hung up would end the whole process with SIGPIPE
        // instead of giving an error here.
        const auto written = ::send (fd, bytes.data() + sent, piece, MSG_NOSIGNAL);

        if (written <= 0)
            return false;

        sent += (size_t) written;
    }

    return true;
}

// Each line in extraHeaders must end with its own CRLF, as it is spliced in before the last
// header. The connection closes after the reply because serve reads just one request.
bool LocalHttpServer::Connection::respond (int status, const std::string& body, const std::string& extraHeaders)
{
    return send ("HTTP/1.1 " + std::to_string (status) + " " + reasonFor (status) + "\r\n"
                 + "Content-Length: " + std::to_string (body.size()) + "\r\n"
                 + "Content-Type: text/xml\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body);
}

// True when the full time passed, false when the server is stopping and the handler should give
// up. The predicate runs with the lock held, so stopping() must not take it.
bool LocalHttpServer::Connection::pause (std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> guard (server.lock);
    return ! server.changed.wait_for (guard, duration, [this] { return server.stopping(); });
}

// Leaves the client without any further bytes until the server is destroyed.
void LocalHttpServer::Connection::holdUntilStopped()
{
    std::unique_lock<std::mutex> guard (server.lock);
    server.changed.wait (guard, [this] { return server.stopping(); });
}

// Also returns when the server stops, so a gate that nobody opens cannot block the destructor.
void LocalHttpServer::Connection::waitForGate()
{
    std::unique_lock<std::mutex> guard (server.lock);
    server.changed.wait (guard, [this] { return server.stopping() || server.gateOpen; });
}

//==============================================================================
LocalHttpServer::LocalHttpServer (Handler requestHandler)
    : handler (std::move (requestHandler))
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);

    if (listener < 0)
        throw std::runtime_error ("no socket");

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = 0;   // the system picks a free port

    socklen_t length = sizeof (address);

    // With port 0 requested, only getsockname tells which port was given; it overwrites address.
    if (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listener, 16) != 0
        || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ::close (listener);
        // The destructor does not run when a constructor throws, hence the close by hand just
        // before.
        throw std::runtime_error ("cannot listen on 127.0.0.1");
    }

    boundPort = ntohs (address.sin_port);
    // Started last, because the loop uses the listening socket at once.
    acceptThread = std::thread ([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> guard (lock);
        stopRequested.store (true);
    }

    changed.notify_all();
    // Once this thread has ended no connection can be added, so the lists below are complete and
    // the listener can be closed.
    acceptThread.join();
    ::close (listener);

    std::vector<std::thread> threads;

    {
        std::lock_guard<std::mutex> guard (lock);

        // Wakes handlers blocked in a send to a client that stopped reading.
        for (auto socket : openSockets)
            ::shutdown (socket, SHUT_RDWR);

        // Taken out so that the joins run without the lock: serve needs it to finish, and joining
        // while holding it would deadlock.
        threads.swap (connectionThreads);
    }

    for (auto& thread : threads)
        thread.join();
}

std::string LocalHttpServer::baseAddress() const
{
    return "http://127.0.0.1:" + std::to_string (boundPort) + "/";
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received;
}

size_t LocalHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received.size();
}

// Counts every request since construction, so it returns at once if n have already come.
bool LocalHttpServer::waitForRequests (size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    return changed.wait_for (guard, timeout, [&] { return received.size() >= n; });
}

void LocalHttpServer::openGate()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        gateOpen = true;
    }

    changed.notify_all();
}

void LocalHttpServer::acceptLoop()
{
    while (! stopping())
    {
        pollfd waiting { listener, POLLIN, 0 };

        if (::poll (&waiting, 1, pollPeriodMs) <= 0)
            continue;

        const int socket = ::accept (listener, nullptr, nullptr);

        if (socket < 0)
            continue;

        // Held until the thread is stored too, so serve cannot remove its socket before both
        // entries exist.
        std::lock_guard<std::mutex> guard (lock);
        openSockets.push_back (socket);
        connectionThreads.emplace_back ([this, socket] { serve (socket); });
    }
}

void LocalHttpServer::serve (int socket)
{
    // The request head, then as much body as its Content-Length announces (an empty form).
    std::string head;
    char buffer[4096];
    // Limits the whole wait for a head, so a silent client cannot keep the thread for good.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (head.find ("\r\n\r\n") == std::string::npos && ! stopping()
           && std::chrono::steady_clock::now() < giveUp)
    {
        pollfd waiting { socket, POLLIN, 0 };

        if (::poll (&waiting, 1, pollPeriodMs) <= 0)
            continue;

        const auto got = ::recv (socket, buffer, sizeof (buffer), 0);

        if (got <= 0)
            break;

        head.append (buffer, (size_t) got);
    }

    const auto headEnd = head.find ("\r\n\r\n");

    // A connection that ended before a full head is closed without being recorded or handled.
    if (headEnd != std::string::npos)
    {
        Request request;
        const auto firstLine = head.substr (0, head.find ("\r\n"));
        const auto space = firstLine.find (' ');
        request.method = firstLine.substr (0, space);
        // For "GET /news.xml HTTP/1.1" the spaces are at 3 and 13, so the path is the 9 characters
        // from 4.
        request.path = firstLine.substr (space + 1, firstLine.find (' ', space + 1) - space - 1);

        {
            std::lock_guard<std::mutex> guard (lock);
            // Recorded before the handler runs, so waitForRequests can return while the handler
            // still waits at the gate.
            received.push_back (request);
        }

        changed.notify_all();

        Connection connection (*this, socket);
        // Runs without the lock and on this connection's thread, so handlers of several
        // connections may overlap.
        handler (request, connection);
    }

    {
        std::lock_guard<std::mutex> guard (lock);
        // Removed under the same lock as the close, so the destructor never shuts down a
        // descriptor number the system has since given to something else.
        openSockets.erase (std::remove (openSockets.begin(), openSockets.end(), socket), openSockets.end());
        ::shutdown (socket, SHUT_RDWR);
        ::close (socket);
    }
}

} // namespace mivex::test
